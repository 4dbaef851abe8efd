// The window's thread failing under the program, on SDL's dummy video and audio drivers:
// the window's loop runs out of memory while the program waits for a key. The program
// must be told to end, write its rescue on its own thread, and be joined before Run
// reports the failure (a thread left joinable would end the process on the spot).
//
// The failure is real: this executable replaces the allocator (failing_allocator.h), and
// once armed the first allocation the window's thread makes fails as an exhausted heap
// fails it. So it is an executable of its own, and the other window tests keep the usual
// allocator.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <thread>

#include "failing_allocator.h"
#include "files/rescue_file.h"
#include "files/script_files.h"
#include "host/run/end_signals.h"
#include "host/sdl/sdl_host.h"
#include "machine/machine.h"
#include "session.h"
#include "support/temp_dir.h"

namespace marquee {
namespace {

TEST(WindowFailure, TheProgramEndsWritesItsRescueOnItsOwnThreadAndIsJoinedFirst) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing::TempDir dir("window-failure");
  Machine machine{MachineConfig{}};
  ASSERT_FALSE(machine.dos.Configure({}, dir.root()));
  Session session;
  session.startup.StartDir = machine.dos.CurrentDriveAndDirectory() + "\\";
  session.buffer[11] = "words not yet saved";
  const EndSignals signals;
  std::string error;
  auto host = SdlHost::Create(machine, SdlOptions{false, 1}, &error);
  ASSERT_NE(host, nullptr) << error;
  host->WatchEndSignals(&signals);
  const AttachedHost attached(machine, host->program_host());

  const std::thread::id window_thread = std::this_thread::get_id();
  std::optional<EndRequested> end;
  std::thread::id ended_on;
  RescueOutcome rescue;
  bool program_returned = false;
  std::optional<std::string> failure;
  try {
    host->Run([&] {
      // As the program's rescue (main.cpp) catches the end, where it stops the program.
      try {
        machine.KeyWaiting();  // the screen has gone to the window
        testing::FailNextAllocationOn(window_thread);
        // F12: the window copies the picture to save it, and cannot.
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.state = SDL_PRESSED;
        key.key.keysym.scancode = SDL_SCANCODE_F12;
        EXPECT_EQ(SDL_PeepEvents(&key, 1, SDL_ADDEVENT, 0, 0), 1) << SDL_GetError();
        for (;;) machine.ReadKey();  // the editor waits for keys that never come
      } catch (const EndRequested& requested) {
        end = requested;
        ended_on = std::this_thread::get_id();
        rescue = WriteRescueFile(machine.dos, session);
      }
      program_returned = true;
      return 128 + SIGHUP;
    });
    ADD_FAILURE() << "Run returned as if the window had not failed";
  } catch (const WindowFailure& what) {
    failure = what.what();
  }
  EXPECT_EQ(failure, std::bad_alloc().what());
  EXPECT_TRUE(program_returned) << "the program's thread ran to its end before Run ended";
  ASSERT_TRUE(end.has_value()) << "the program was told to end";
  EXPECT_EQ(end->cause(), EndCause::WindowFailed);
  EXPECT_EQ(end->signal(), SIGHUP);
  EXPECT_NE(ended_on, window_thread);
  ASSERT_EQ(rescue.kind, RescueOutcome::Kind::Written) << rescue.error;
  EXPECT_EQ(rescue.path, dir.root() / "UNTITLED.T22.save");
  EXPECT_EQ(dir.Read("UNTITLED.T22.save"), ScriptFileBytes(session.buffer));
  // The process is to end as a lost display ends it, once the front-end is done.
  EXPECT_EQ(signals.Pending(), SIGHUP);
  EXPECT_EQ(signals.Cause(), EndCause::WindowFailed);
}

}  // namespace
}  // namespace marquee
