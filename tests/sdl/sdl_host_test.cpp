// The window host on SDL's dummy video and audio drivers: events in, time out. Each
// test's body is the program: it runs on the program's thread while the test's own
// thread serves the window, as in the real program.
#define SDL_MAIN_HANDLED
#include "host/sdl/sdl_host.h"
#include "support/temp_dir.h"
#include "support/window_program_test.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "host/bridge/input_queue.h"
#include "host/bridge/operator_queue.h"

namespace marquee {
namespace {

using std::chrono::steady_clock;

class SdlHostTest : public testing::WindowProgramTest {
 protected:
  // The window takes the event on its own thread and queues what it means for the
  // program; a poll of the program's takes it from there.
  static void Push(SDL_Event event) {
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  // Polls until `done` holds, for at most a few seconds.
  static bool Eventually(const std::function<bool()>& done) {
    for (int i = 0; i < 3000; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  // A key press as SDL reports one: the key-down, then its text, each pushed on its own,
  // so that the window may take them in two looks at its queue, as an input method or
  // a loaded machine gives them.
  static void PushKey(SDL_Scancode scancode, std::uint16_t mods, const char* text) {
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.state = SDL_PRESSED;
    down.key.keysym.scancode = scancode;
    down.key.keysym.mod = mods;
    Push(down);
    if (text) {
      SDL_Event typed{};
      typed.type = SDL_TEXTINPUT;
      SDL_strlcpy(typed.text.text, text, sizeof typed.text.text);
      Push(typed);
    }
  }

  // SDL's number for the host's window, which the window system's events carry.
  static Uint32 HostWindowId() {
    for (Uint32 id = 1; id < 1000; ++id) {
      if (SDL_GetWindowFromID(id)) return id;
    }
    return 0;
  }

  Nanos SinceCreated() const {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(steady_clock::now() - created)
        .count();
  }
};

TEST_F(SdlHostTest, KeysReachTheBufferAsBiosPairs) {
  AsProgram([&] {
    PushKey(SDL_SCANCODE_A, KMOD_LSHIFT, "A");
    PushKey(SDL_SCANCODE_F, KMOD_LALT, "f");
    PushKey(SDL_SCANCODE_F2, KMOD_NONE, nullptr);
    PushKey(SDL_SCANCODE_F11, KMOD_NONE, nullptr);  // the host's own: not for the program
    PushKey(SDL_SCANCODE_RETURN, KMOD_NONE, "\r");
    EXPECT_EQ(machine.ReadKey(), (Key{'A', 30}));
    EXPECT_EQ(machine.ReadKey(), (Key{0, 33}));
    EXPECT_EQ(machine.ReadKey(), (Key{0, 60}));
    EXPECT_EQ(machine.ReadKey(), (Key{13, 28}));
    EXPECT_FALSE(machine.KeyWaiting().has_value());
  });
}

// The window has taken the key-down (its pair is in the buffer) before the text comes:
// a later look at the queue pairs the text with its key, and the blank is typed once.
TEST_F(SdlHostTest, ASpaceWhoseTextComesInALaterLookIsTypedOnce) {
  AsProgram([&] {
    // Both stamped at the key's moment, as the window system stamps them, however long
    // the program then takes to show it has the key.
    const Uint32 pressed = SDL_GetTicks();
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.timestamp = pressed;
    down.key.state = SDL_PRESSED;
    down.key.keysym.scancode = SDL_SCANCODE_SPACE;
    ASSERT_EQ(SDL_PeepEvents(&down, 1, SDL_ADDEVENT, 0, 0), 1) << SDL_GetError();
    ASSERT_TRUE(Eventually([&] { return machine.KeyWaiting().has_value(); }));
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    typed.text.timestamp = pressed;
    SDL_strlcpy(typed.text.text, " ", sizeof typed.text.text);
    ASSERT_EQ(SDL_PeepEvents(&typed, 1, SDL_ADDEVENT, 0, 0), 1) << SDL_GetError();
    PushKey(SDL_SCANCODE_A, KMOD_NONE, "a");
    EXPECT_EQ(machine.ReadKey(), (Key{32, 57}));
    EXPECT_EQ(machine.ReadKey(), (Key{'a', 30}));
    EXPECT_FALSE(machine.KeyWaiting().has_value());
  });
}

TEST_F(SdlHostTest, F12SavesTheScreenAsAPictureBesideWhereTheWindowOpened) {
  AsProgram([&] {
    const auto dir = std::filesystem::current_path();
    std::filesystem::remove(dir / "marquee-screen-1.bmp");
    machine.KeyWaiting();  // the program's screen has gone to the window
    PushKey(SDL_SCANCODE_F12, KMOD_NONE, nullptr);
    PushKey(SDL_SCANCODE_A, KMOD_NONE, "a");
    EXPECT_EQ(machine.ReadKey(), (Key{'a', 30}));
    SDL_Surface* shot = SDL_LoadBMP((dir / "marquee-screen-1.bmp").c_str());
    ASSERT_NE(shot, nullptr) << SDL_GetError();
    EXPECT_EQ(shot->w, 640);
    EXPECT_EQ(shot->h, 400);
    SDL_FreeSurface(shot);
    std::filesystem::remove(dir / "marquee-screen-1.bmp");
  });
}

// Another front-end (a remote, say) on a thread of its own feeds the window's two
// queues: its input reaches the program, and its actions the window alone.
class SdlHostQueuesTest : public SdlHostTest {
 protected:
  // The screenshot goes where the window opened: a directory of this test's own.
  SdlHostQueuesTest() { dir.Enter(); }
  testing::TempDir dir{"queues"};
};

TEST_F(SdlHostQueuesTest, AnotherFrontEndFeedsInputToTheProgramAndActionsToTheWindow) {
  AsProgram([&] {
    machine.KeyWaiting();  // the program's screen has gone to the window
    std::thread remote([&] {
      host->operator_queue().Push(ToggleReadingAids{});
      host->operator_queue().Push(MoveMarker{-2'000'000'000});  // held inside the text area
      host->operator_queue().Push(MoveMarker{2'000'000'000});
      host->operator_queue().Push(TakeScreenshot{});
      host->input_queue().Push(MouseButtonChange{MouseButton::Right, true});
      host->input_queue().Push(KeyPress{Key{'a', 30}});
    });
    remote.join();
    EXPECT_EQ(machine.ReadKey(), (Key{'a', 30}));
    EXPECT_EQ(machine.MouseButtonStatus(), 2);
    EXPECT_TRUE(Eventually([&] { return std::filesystem::exists(dir / "marquee-screen-1.bmp"); }))
        << "the window took the screenshot";
    EXPECT_FALSE(machine.KeyWaiting().has_value()) << "no action reached the program";
    EXPECT_EQ(machine.MousePressCount(MouseButton::Left), 0);
    EXPECT_EQ(machine.MousePressCount(MouseButton::Right), 1);
  });
}

TEST_F(SdlHostTest, ClosingTheWindowIsAnsweredLikeEsc) {
  const Uint32 id = HostWindowId();
  ASSERT_NE(id, 0u);
  AsProgram([&] {
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    // A window that is none of the host's is not the program's to answer.
    close.window.windowID = id + 100;
    Push(close);
    close.window.windowID = id;
    Push(close);
    EXPECT_EQ(machine.ReadKey(), (Key{27, 1}));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_EQ(machine.ReadKey(), (Key{27, 1}));
    EXPECT_FALSE(machine.KeyWaiting().has_value());
  });
}

// The window host with a talent's window (on the dummy driver's one display).
class SdlHostTalentTest : public SdlHostTest {
 protected:
  SdlHostTalentTest() { options.talent_monitor = 1; }

  // SDL's numbers for the host's windows (on the window's thread, outside AsProgram).
  static std::vector<Uint32> WindowIds() {
    std::vector<Uint32> ids;
    for (Uint32 id = 1; id < 1000; ++id) {
      if (SDL_GetWindowFromID(id)) ids.push_back(id);
    }
    return ids;
  }
  static std::string Title(Uint32 id) { return SDL_GetWindowTitle(SDL_GetWindowFromID(id)); }
};

// Whether window `id` is shown (on the window's thread, outside AsProgram).
bool Shown(Uint32 id) { return (SDL_GetWindowFlags(SDL_GetWindowFromID(id)) & SDL_WINDOW_SHOWN) != 0; }

TEST_F(SdlHostTalentTest, KeysTypedIntoTheTalentsWindowReachTheProgramAndClosingItClosesItAlone) {
  const std::vector<Uint32> ids = WindowIds();
  ASSERT_EQ(ids.size(), 2u);
  const Uint32 operator_id = ids[0];
  const Uint32 talent_id = ids[1];
  EXPECT_EQ(Title(operator_id), "marquee");
  EXPECT_EQ(Title(talent_id), "marquee talent");
  EXPECT_TRUE(Shown(talent_id));
  AsProgram([&] {
    SDL_Event typed{};
    typed.type = SDL_KEYDOWN;
    typed.key.windowID = talent_id;
    typed.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    Push(typed);
    EXPECT_EQ(machine.ReadKey(), (Key{27, 1}));
    // Closed, it goes alone: no Esc for the program, which runs on.
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = talent_id;
    Push(close);
    Push(close);  // a second close of a closed window is nothing either
    PushKey(SDL_SCANCODE_A, 0, "a");
    EXPECT_EQ(machine.ReadKey(), (Key{'a', 30}));
    EXPECT_FALSE(machine.KeyWaiting().has_value());
  });
  EXPECT_TRUE(Shown(operator_id));
  EXPECT_FALSE(Shown(talent_id));
}

TEST_F(SdlHostTalentTest, F7OpensTheClosedTalentsWindowAgainAndNeverReachesTheProgram) {
  const Uint32 talent_id = WindowIds().back();
  AsProgram([&] {
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = talent_id;
    Push(close);
    // F7 opens it again, and is the window's own: the next key is the program's first.
    PushKey(SDL_SCANCODE_F7, 0, nullptr);
    PushKey(SDL_SCANCODE_B, 0, "b");
    EXPECT_EQ(machine.ReadKey(), (Key{'b', 48}));
    // Once open, F7 opens nothing more.
    PushKey(SDL_SCANCODE_F7, 0, nullptr);
    PushKey(SDL_SCANCODE_C, 0, "c");
    EXPECT_EQ(machine.ReadKey(), (Key{'c', 46}));
    EXPECT_FALSE(machine.KeyWaiting().has_value());
  });
  EXPECT_EQ(WindowIds().size(), 2u);
  EXPECT_TRUE(Shown(talent_id));
}

TEST_F(SdlHostTest, WithoutATalentsWindowF7IsTheProgramsKey) {
  AsProgram([&] {
    PushKey(SDL_SCANCODE_F7, 0, nullptr);
    EXPECT_EQ(machine.ReadKey(), (Key{0, 65}));
  });
}

TEST_F(SdlHostTest, MouseButtonsAreHeldAndCounted) {
  AsProgram([&] {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_RIGHT;
    Push(down);
    EXPECT_TRUE(Eventually([&] { return machine.MouseButtonStatus() == 2; }));
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    Push(up);
    EXPECT_TRUE(Eventually([&] { return machine.MouseButtonStatus() == 0; }));
    EXPECT_EQ(machine.MousePressCount(MouseButton::Right), 1);
    EXPECT_EQ(machine.MousePressCount(MouseButton::Left), 0);
  });
}

TEST_F(SdlHostTest, IdlePollsYieldAndFollowRealTime) {
  AsProgram([&] {
    const auto start = steady_clock::now();
    for (int i = 0; i < 40; ++i) machine.KeyWaiting();
    const Nanos elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(steady_clock::now() - start).count();
    // The yielding polls rested (about a millisecond each) and the timeline came along.
    EXPECT_GE(elapsed, 20 * kMillisecond);
    EXPECT_GE(machine.clock.Now(), 20 * kMillisecond);
    EXPECT_LE(machine.clock.Now(), SinceCreated());
  });
}

TEST_F(SdlHostTest, ABeepNeverHoldsTheProgramUp) {
  AsProgram([&] {
    const auto start = steady_clock::now();
    for (int i = 0; i < 5; ++i) machine.speaker.Beep();
    EXPECT_LT(steady_clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_EQ(machine.speaker.beeps(), 5u);
  });
}

TEST(SdlHostCreate, WithoutADisplayItSaysWhy) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  setenv("SDL_VIDEODRIVER", "x11", 1);
  Machine machine{MachineConfig{}};
  std::string error;
  auto host = SdlHost::Create(machine, SdlOptions{}, &error);
  EXPECT_EQ(host, nullptr);
  EXPECT_NE(error.find("window"), std::string::npos) << error;
  // Without a display and without a driver asked for, SDL's invisible fallback drivers
  // do not count as a window either.
  unsetenv("SDL_VIDEODRIVER");
  host = SdlHost::Create(machine, SdlOptions{}, &error);
  EXPECT_EQ(host, nullptr);
  EXPECT_NE(error.find("no display"), std::string::npos) << error;
  // A display that cannot be reached is named, in one line.
  setenv("DISPLAY", ":65000", 1);
  host = SdlHost::Create(machine, SdlOptions{}, &error);
  EXPECT_EQ(host, nullptr);
  EXPECT_NE(error.find("DISPLAY=:65000"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  unsetenv("DISPLAY");
  // SDL is left shut down: another attempt can succeed.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  host = SdlHost::Create(machine, SdlOptions{}, &error);
  EXPECT_NE(host, nullptr) << error;
}

}  // namespace
}  // namespace marquee
