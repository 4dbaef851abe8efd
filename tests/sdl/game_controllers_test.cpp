// Controllers through SDL into the machine's game port, with SDL's virtual joysticks:
// one with a game controller's layout and a plain one such as a foot pedal, plugged in
// and out while the host runs.
#define SDL_MAIN_HANDLED
#include "host/sdl/game_controllers.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "host/sdl/sdl_host.h"
#include "support/window_program_test.h"

namespace marquee {
namespace {

TEST(ControllerMapping, ButtonsAndAxes) {
  EXPECT_EQ(PortButtonOfController(SDL_CONTROLLER_BUTTON_A), 1);
  EXPECT_EQ(PortButtonOfController(SDL_CONTROLLER_BUTTON_START), 1);
  EXPECT_EQ(PortButtonOfController(SDL_CONTROLLER_BUTTON_B), 2);
  EXPECT_EQ(PortButtonOfController(SDL_CONTROLLER_BUTTON_X), 3);
  EXPECT_EQ(PortButtonOfController(SDL_CONTROLLER_BUTTON_BACK), 3);
  EXPECT_EQ(PortButtonOfController(SDL_CONTROLLER_BUTTON_Y), 4);
  EXPECT_EQ(PortButtonOfController(SDL_CONTROLLER_BUTTON_DPAD_UP), std::nullopt);
  EXPECT_EQ(AxisOfTriggers(0, 32767), 32767);
  EXPECT_EQ(AxisOfTriggers(32767, 0), -32767);
  EXPECT_EQ(AxisOfTriggers(10000, 10000), 0);
  EXPECT_EQ(AxisOfStick(3000), std::nullopt);
  EXPECT_EQ(AxisOfStick(-3999), std::nullopt);
  EXPECT_EQ(AxisOfStick(-32768), -32768);
  EXPECT_EQ(AxisOfStick(20000), 20000);
}

// The test's body runs as the program while this thread serves the window, whose
// events carry the controllers' changes.
class VirtualController : public testing::WindowProgramTest {
 protected:
  // The window handles the controllers' events on its thread and queues them; polls of
  // the keyboard take them into the machine. Polls until `seen` holds (false when it
  // has not after many seconds): however slowly the window's thread runs, what comes
  // is waited for.
  bool PollUntil(const std::function<bool()>& seen) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!seen()) {
      if (std::chrono::steady_clock::now() > give_up) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      machine.KeyWaiting();
    }
    return true;
  }
  // For what must not happen: a few dozen milliseconds of polls, in which it would
  // show on any machine that is not very slow.
  void Poll() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(40);
    while (std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      machine.KeyWaiting();
    }
  }
  SDL_Joystick* Attach(SDL_JoystickType type, int& device) {
    device = SDL_JoystickAttachVirtual(type, 6, 8, 0);
    EXPECT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* handle = SDL_JoystickOpen(device);  // to move the virtual controls
    EXPECT_NE(handle, nullptr) << SDL_GetError();
    return handle;
  }
};

TEST_F(VirtualController, APlainJoystickDrivesThePortAndUnpluggingEmptiesIt) {
  AsProgram([&] {
    int device = -1;
    SDL_Joystick* stick = Attach(SDL_JOYSTICK_TYPE_UNKNOWN, device);
    ASSERT_NE(stick, nullptr);
    GamePort& port = machine.game_port;
    ASSERT_TRUE(PollUntil([&] { return port.connected(); }));
    SDL_JoystickSetVirtualAxis(stick, 0, 25000);
    SDL_JoystickSetVirtualAxis(stick, 1, -25000);  // not the speed axis
    SDL_JoystickSetVirtualButton(stick, 2, SDL_PRESSED);
    // The axes' events come before the buttons'.
    EXPECT_TRUE(PollUntil([&] { return port.Held(3); }));
    EXPECT_EQ(port.TakeAxisMove(), std::optional<std::int16_t>{25000});
    SDL_JoystickSetVirtualButton(stick, 2, SDL_RELEASED);
    EXPECT_TRUE(PollUntil([&] { return !port.Held(3); }));
    EXPECT_EQ(port.ReadPresses(3), 1);
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(device);
    EXPECT_TRUE(PollUntil([&] { return !port.connected(); }));
  });
}

TEST_F(VirtualController, AGameControllerUsesItsLayout) {
  AsProgram([&] {
    int device = -1;
    SDL_Joystick* pad = Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, device);
    ASSERT_NE(pad, nullptr);
    GamePort& port = machine.game_port;
    ASSERT_TRUE(PollUntil([&] { return port.connected(); }));
    if (!SDL_IsGameController(device)) GTEST_SKIP() << "SDL gives this virtual device no layout";
    // The raw axis 5 is the right trigger in SDL's layout of a virtual controller.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
    EXPECT_TRUE(PollUntil([&] { return port.Held(2); }));
    EXPECT_EQ(port.TakeAxisMove(), std::optional<std::int16_t>{32767});
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 1000);  // at rest: nothing
    Poll();
    EXPECT_EQ(port.TakeAxisMove(), std::nullopt);
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(device);
    EXPECT_TRUE(PollUntil([&] { return !port.connected(); }));
  });
}

// A second device waits; when the first goes, it takes over.
TEST_F(VirtualController, AnotherPluggedDeviceTakesOver) {
  AsProgram([&] {
    int first = -1;
    int second = -1;
    SDL_Joystick* a = Attach(SDL_JOYSTICK_TYPE_UNKNOWN, first);
    ASSERT_TRUE(PollUntil([&] { return machine.game_port.connected(); }));
    SDL_Joystick* b = Attach(SDL_JOYSTICK_TYPE_UNKNOWN, second);
    ASSERT_TRUE(a && b);
    SDL_JoystickSetVirtualButton(b, 0, SDL_PRESSED);
    Poll();
    SDL_JoystickSetVirtualButton(a, 1, SDL_PRESSED);
    EXPECT_TRUE(PollUntil([&] { return machine.game_port.Held(2); }));
    EXPECT_FALSE(machine.game_port.Held(1)) << "only the first device drives the port";
    SDL_JoystickClose(a);
    SDL_JoystickDetachVirtual(first);
    // The port starts afresh with the second device: the first one's button is gone.
    EXPECT_TRUE(PollUntil([&] { return machine.game_port.connected() && !machine.game_port.Held(2); }));
    SDL_JoystickSetVirtualButton(b, 0, SDL_RELEASED);
    SDL_JoystickSetVirtualButton(b, 1, SDL_PRESSED);
    EXPECT_TRUE(PollUntil([&] { return machine.game_port.Held(2); }));
    SDL_JoystickClose(b);
    SDL_JoystickDetachVirtual(SDL_NumJoysticks() - 1);
  });
}

}  // namespace
}  // namespace marquee
