// The prompter display in a real window (on the X display in DISPLAY), driven by one of
// SDL's virtual joysticks as a foot pedal or plain joystick would drive it: button 1
// gives the go, the axis sets the speed, button 1 pauses and goes on, and when the
// joystick is unplugged in the middle of the display the keyboard is in control (minus
// makes it slower, Esc leaves). A third thread works the joystick and the keys on a
// timetable while the program runs on its own thread and the window on the main one.
//
//   window_controller ASSETS_DIR
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "display/display_control.h"
#include "host/sdl/sdl_host.h"
#include "machine/machine.h"
#include "session.h"

namespace {

using namespace marquee;
using std::chrono::milliseconds;

int Fail(const char* what) {
  std::fprintf(stderr, "FAILED: %s\n", what);
  return 1;
}

void PushKey(SDL_Scancode scancode, const char* text) {
  SDL_Event down{};
  down.type = SDL_KEYDOWN;
  down.key.state = SDL_PRESSED;
  down.key.keysym.scancode = scancode;
  SDL_PushEvent(&down);
  if (text) {
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    SDL_strlcpy(typed.text.text, text, sizeof typed.text.text);
    SDL_PushEvent(&typed);
  }
  SDL_Event up{};
  up.type = SDL_KEYUP;
  up.key.state = SDL_RELEASED;
  up.key.keysym.scancode = scancode;
  SDL_PushEvent(&up);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return Fail("usage: window_controller ASSETS_DIR");
  Machine machine(MachineConfig{});
  machine.dos.Configure({}, std::filesystem::current_path());
  Session session;
  session.FontFallbackDirs = {argv[1]};
  session.startup.StartDir = "C:\\";
  session.startup.MousePresent = 2;
  session.settings = Settings{1, 30, 1, 15, 0, 0, 0};  // joystick control on
  for (int i = 0; i < 40; ++i) {
    session.buffer[kFirstTextLine + i] = "Line " + std::to_string(i + 1) + " of the show";
  }
  session.editor.CurrentLine = kFirstTextLine;

  std::string error;
  auto host = SdlHost::Create(machine, SdlOptions{false, 1}, &error);
  if (!host) return Fail(error.c_str());
  machine.AttachHost(&host->program_host());

  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0);
  SDL_Joystick* pedal = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
  if (!pedal) return Fail(SDL_GetError());

  std::thread operator_thread([pedal, device] {
    auto at = [start = std::chrono::steady_clock::now()](int ms) {
      std::this_thread::sleep_until(start + milliseconds(ms));
    };
    auto press = [&](int button, int ms) {
      at(ms);
      SDL_JoystickSetVirtualButton(pedal, button, SDL_PRESSED);
      at(ms + 100);
      SDL_JoystickSetVirtualButton(pedal, button, SDL_RELEASED);
    };
    press(0, 500);                                 // the go
    at(900);
    SDL_JoystickSetVirtualAxis(pedal, 0, 16384);  // halfway to the fast end: delay 17
    press(0, 1400);                                // pause
    press(0, 2200);                                // and on
    at(2600);
    SDL_JoystickClose(pedal);
    SDL_JoystickDetachVirtual(device);             // unplugged
    at(3000);
    PushKey(SDL_SCANCODE_MINUS, "-");              // slower: 18
    at(3400);
    PushKey(SDL_SCANCODE_ESCAPE, nullptr);
  });

  const auto started = std::chrono::steady_clock::now();
  Next next = Next::EndProgram;
  host->Run([&] {
    next = StartDisplay(machine, session);
    return 0;
  });
  const auto took = std::chrono::steady_clock::now() - started;
  operator_thread.join();
  const bool plugged = machine.game_port.connected();
  machine.AttachHost(nullptr);
  host.reset();

  if (next != Next::DrawEditorScreen) return Fail("the display did not return to the editor");
  if (took < milliseconds(3400)) return Fail("the display ended before Esc");
  if (plugged) return Fail("the game port still shows the unplugged joystick");
  if (session.settings.DefaultDelay != 18) {
    std::fprintf(stderr, "FAILED: delay %d, expected 17 from the axis and 18 after minus\n",
                 session.settings.DefaultDelay);
    return 1;
  }
  // Scrolling happened (from the go to the pause and after it): the editor gets a
  // line further down than the six of the fill.
  if (session.editor.CurrentLine <= kFirstTextLine + 5) return Fail("the display did not scroll");
  std::printf("passed: delay %d, editor at line %d\n", session.settings.DefaultDelay,
              session.editor.CurrentLine);
  return 0;
}
