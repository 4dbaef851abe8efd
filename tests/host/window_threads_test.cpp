// The program's thread and the window's, as the window front-end runs them: snapshots
// traded from the one to the other (the input that goes the other way is in
// input_test.cpp). Real threads: nothing here depends on how fast either runs. The
// window loop's serving and pacing are tested on a clock the test moves
// (frame_pacer_test.cpp).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "host/bridge/screen_exchange.h"

namespace marquee {
namespace {

TEST(ScreenExchange, SnapshotsAreTradedAndMarksAloneAreToldWithoutOne) {
  ScreenExchange exchange;
  ScreenSnapshot snapshot;
  snapshot.on = Picture{2, 1, {7, 8}};
  const std::uint32_t* const room = snapshot.on.pixels.data();
  exchange.Publish(snapshot);
  EXPECT_TRUE(snapshot.on.pixels.empty()) << "the slot's room came back: it held nothing yet";
  exchange.PublishMarks(true, PrompterStatus{});  // before the window took the first
  ScreenSnapshot window;
  ASSERT_TRUE(exchange.TakeNewest(window));
  EXPECT_EQ(window.on.pixels, (std::vector<std::uint32_t>{7, 8}));
  EXPECT_EQ(window.on.pixels.data(), room) << "the very pictures the publisher rendered";
  EXPECT_EQ(window.serial, 1u);
  EXPECT_TRUE(window.step_under_way);
  EXPECT_FALSE(exchange.TakeNewest(window));
  exchange.PublishMarks(false, PrompterStatus{});  // after it took it
  ASSERT_TRUE(exchange.TakeNewest(window));
  EXPECT_FALSE(window.step_under_way);
  EXPECT_EQ(window.on.pixels, (std::vector<std::uint32_t>{7, 8}));
  // The prompter's status, told after each step, goes the same way.
  PrompterStatus status;
  status.Show(false, 12, 40);
  exchange.PublishMarks(false, status);
  ASSERT_TRUE(exchange.TakeNewest(window));
  EXPECT_TRUE(window.prompter.showing());
  EXPECT_EQ(window.prompter.lines(), 12);
  // A new snapshot comes whole, numbered after the one before; the publisher gets back
  // the room the window gave up at its take (the first picture's), to render into.
  snapshot.on = Picture{2, 1, {1, 2}};
  exchange.Publish(snapshot);
  EXPECT_TRUE(snapshot.on.pixels.empty()) << "the window gave up its first, empty snapshot";
  ASSERT_TRUE(exchange.TakeNewest(window));
  EXPECT_EQ(window.serial, 2u);
  EXPECT_EQ(window.on.pixels, (std::vector<std::uint32_t>{1, 2}));
  snapshot.on = Picture{2, 1, {3, 4}};
  exchange.Publish(snapshot);
  EXPECT_EQ(snapshot.on.pixels.data(), room) << "traded back, never copied";
}

TEST(ScreenExchange, TheWindowTakesTheNewestAndSeesTheEnd) {
  std::atomic<int> wakes{0};
  ScreenExchange exchange([&] { ++wakes; });
  constexpr int kPublications = 500;
  std::thread program([&] {
    ScreenSnapshot snapshot;
    for (int i = 1; i <= kPublications; ++i) {
      // Rendered whole into whatever room came back (the window's, or a publication it
      // never took), as the publisher renders.
      snapshot.on = Picture{4, 2, std::vector<std::uint32_t>(8, static_cast<std::uint32_t>(i))};
      exchange.Publish(snapshot);
    }
    exchange.Finish();
  });
  ScreenSnapshot taken;
  std::uint64_t last = 0;
  for (;;) {
    const bool finished = exchange.finished();
    if (exchange.TakeNewest(taken)) {
      ASSERT_GT(taken.serial, last) << "newer each time";
      ASSERT_EQ(taken.on.pixels, std::vector<std::uint32_t>(8, static_cast<std::uint32_t>(taken.serial)))
          << "a whole snapshot, never a mix";
      last = taken.serial;
    }
    if (finished && !exchange.TakeNewest(taken)) break;
  }
  program.join();
  EXPECT_EQ(last, static_cast<std::uint64_t>(kPublications));
  EXPECT_GE(wakes.load(), 1);
  EXPECT_LE(wakes.load(), kPublications + 1);
}

}  // namespace
}  // namespace marquee
