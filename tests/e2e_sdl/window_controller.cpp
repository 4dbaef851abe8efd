// The prompter display in a real window (on the X display in DISPLAY), driven by one of
// SDL's virtual joysticks as a foot pedal or plain joystick would drive it: button 1
// gives the go, the axis sets the speed, button 1 pauses and goes on, and when the
// joystick is unplugged in the middle of the display the keyboard is in control (minus
// makes it slower, Esc leaves). A third thread works the joystick and the keys as an
// operator would, each move once the display shows what the one before did (it watches
// the program through a probe on the program's own polls), while the program runs on its
// own thread and the window on the main one. A slow machine makes the run longer, never
// different.
//
//   window_controller ASSETS_DIR
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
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

// What the operator sees of the display, noted at every poll of the program (on its own
// thread) in front of the window's host.
class Probe : public HostPort {
 public:
  Probe(HostPort& host, Machine& machine, const Session& session)
      : host_(host), machine_(machine), session_(session) {}
  void OnPoll(bool yield) override {
    Note();
    host_.OnPoll(yield);
  }
  void WaitUntil(Nanos deadline) override {
    Note();
    host_.WaitUntil(deadline);
  }
  void PlayBeep() override { host_.PlayBeep(); }

  std::atomic<bool> showing{false};
  std::atomic<bool> gone{false};  // the go was given
  std::atomic<bool> paused{false};
  std::atomic<bool> plugged{false};
  std::atomic<bool> held{false};  // button 1
  std::atomic<int> delay{0};
  std::atomic<std::uint64_t> steps{0};

 private:
  void Note() {
    const PrompterStatus& status = machine_.prompter;
    showing = status.showing();
    gone = status.Elapsed(machine_.clock.Now()) > 0;
    paused = status.paused();
    plugged = machine_.game_port.connected();
    held = machine_.game_port.Held(1);
    delay = session_.settings.DefaultDelay;
    steps = machine_.video.panning().state().steps;
  }

  HostPort& host_;
  Machine& machine_;
  const Session& session_;
};

// Waits until `seen` holds; false after a minute (the program is stuck).
bool Await(const std::function<bool()>& seen) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!seen()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(milliseconds(2));
  }
  return true;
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
  Probe probe(host->program_host(), machine, session);
  machine.AttachHost(&probe);

  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0);
  SDL_Joystick* pedal = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
  if (!pedal) return Fail(SDL_GetError());

  const char* stuck = nullptr;
  std::thread operator_thread([&] {
    auto step = [&](const char* what, const std::function<bool()>& seen) {
      if (!stuck && !Await(seen)) stuck = what;
      return !stuck;
    };
    // A button held until the display has taken it.
    auto press = [&](const char* what, const std::function<bool()>& taken) {
      SDL_JoystickSetVirtualButton(pedal, 0, SDL_PRESSED);
      step(what, taken);
      SDL_JoystickSetVirtualButton(pedal, 0, SDL_RELEASED);
    };
    auto scrolled = [&](std::uint64_t steps) {
      const std::uint64_t from = probe.steps;
      return [&probe, from, steps] { return probe.steps >= from + steps; };
    };
    step("the display did not wait for the go", [&] { return probe.showing && !probe.gone && probe.plugged; });
    press("the button gave no go", [&] { return probe.gone.load(); });
    step("the display did not scroll after the go", scrolled(3));
    // Three quarters of the way to the fast end: on the VGA the delay whose speed is
    // nearest to three quarters of the way from End's 37 lines a minute to 404.
    SDL_JoystickSetVirtualAxis(pedal, 0, 16384);
    step("the axis did not set delay 14", [&] { return probe.delay == 14; });
    press("the button did not pause", [&] { return probe.paused.load(); });
    step("the button was not let go", [&] { return probe.paused && !probe.held; });
    press("the button did not go on", [&] { return !probe.paused; });
    step("the display did not scroll on", scrolled(40));  // more than a line
    SDL_JoystickClose(pedal);
    SDL_JoystickDetachVirtual(device);  // unplugged
    step("the port still shows the joystick", [&] { return !probe.plugged; });
    PushKey(SDL_SCANCODE_MINUS, "-");  // slower: 15
    step("minus did not make it slower", [&] { return probe.delay == 15; });
    PushKey(SDL_SCANCODE_ESCAPE, nullptr);
    // A display that never came or is stuck: leave it, so that the run can end.
    if (stuck) PushKey(SDL_SCANCODE_ESCAPE, nullptr);
  });

  Next next = Next::EndProgram;
  host->Run([&] {
    next = StartDisplay(machine, session);
    return 0;
  });
  operator_thread.join();
  const bool plugged = machine.game_port.connected();
  machine.AttachHost(nullptr);
  host.reset();

  if (stuck) return Fail(stuck);
  if (next != Next::DrawEditorScreen) return Fail("the display did not return to the editor");
  if (plugged) return Fail("the game port still shows the unplugged joystick");
  if (session.settings.DefaultDelay != 15) {
    std::fprintf(stderr, "FAILED: delay %d, expected 14 from the axis and 15 after minus\n",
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
