// The program's thread and the window's, as the window front-end runs them: input
// queued one way, snapshots published the other, and the window loop serving until the
// program ends. Real threads and real time: every bound is one that a loaded machine
// cannot break (lateness only ever adds time).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "host/snapshot/snapshot_keeper.h"
#include "host/bridge/screen_exchange.h"
#include "host/present/window_loop.h"
#include "support/recording_presenter.h"

namespace marquee {
namespace {

using std::chrono::steady_clock;

Nanos Since(steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(steady_clock::now() - start).count();
}

TEST(ScreenExchange, ASnapshotThatDiffersOnlyInItsStepUnderWayOrStatusIsToldByThose) {
  ScreenExchange exchange;
  ScreenSnapshot snapshot;
  snapshot.on = Picture{2, 1, {7, 8}};
  snapshot.serial = 5;
  exchange.Publish(snapshot);
  snapshot.step_under_way = true;
  exchange.Publish(snapshot);  // before the window took the first
  ScreenSnapshot window;
  ASSERT_TRUE(exchange.TakeNewest(window));
  EXPECT_EQ(window.on.pixels, snapshot.on.pixels);
  EXPECT_TRUE(window.step_under_way);
  EXPECT_FALSE(exchange.TakeNewest(window));
  snapshot.step_under_way = false;
  exchange.Publish(snapshot);  // after it took it
  ASSERT_TRUE(exchange.TakeNewest(window));
  EXPECT_FALSE(window.step_under_way);
  EXPECT_EQ(window.on.pixels, snapshot.on.pixels);
  // The prompter's status, told after each step, goes the same way.
  snapshot.prompter.Show(false, 12, 40);
  exchange.Publish(snapshot);
  ASSERT_TRUE(exchange.TakeNewest(window));
  EXPECT_TRUE(window.prompter.showing());
  EXPECT_EQ(window.prompter.lines(), 12);
  EXPECT_EQ(window.on.pixels, snapshot.on.pixels);
  // A new snapshot comes whole.
  snapshot.serial = 6;
  snapshot.on.pixels = {1, 2};
  exchange.Publish(snapshot);
  ASSERT_TRUE(exchange.TakeNewest(window));
  EXPECT_EQ(window.serial, 6u);
  EXPECT_EQ(window.on.pixels, snapshot.on.pixels);
}

TEST(ScreenExchange, TheWindowTakesTheNewestAndSeesTheEnd) {
  std::atomic<int> wakes{0};
  ScreenExchange exchange([&] { ++wakes; });
  constexpr int kPublications = 500;
  std::thread program([&] {
    ScreenSnapshot snapshot;
    snapshot.on = Picture{4, 2, std::vector<std::uint32_t>(8, 0)};
    for (int i = 1; i <= kPublications; ++i) {
      snapshot.serial = static_cast<std::uint64_t>(i);
      snapshot.on.pixels[0] = static_cast<std::uint32_t>(i);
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
      ASSERT_EQ(taken.on.pixels[0], taken.serial) << "a whole snapshot, never a mix";
      last = taken.serial;
    }
    if (finished && !exchange.TakeNewest(taken)) break;
  }
  program.join();
  EXPECT_EQ(last, static_cast<std::uint64_t>(kPublications));
  EXPECT_GE(wakes.load(), 1);
  EXPECT_LE(wakes.load(), kPublications + 1);
}

// The window's events for the loop: none, and a rest that a publication ends.
class Rests : public InputSource {
 public:
  void PollEvents() override {}
  void WaitEvents(Nanos timeout) override {
    std::unique_lock lock(mutex_);
    woken_.wait_for(lock, std::chrono::nanoseconds(timeout), [this] { return wake_; });
    wake_ = false;
  }
  void Wake() {
    {
      std::lock_guard lock(mutex_);
      wake_ = true;
    }
    woken_.notify_one();
  }

 private:
  std::mutex mutex_;
  std::condition_variable woken_;
  bool wake_ = false;
};

TEST(WindowLoop, ServesThePublishedScreenNoFasterThanTheRefreshUntilTheProgramEnds) {
  const Nanos period = 10 * kMillisecond;
  testing::RecordingPresenter presenter(period);
  Rests rests;
  ScreenExchange exchange([&] { rests.Wake(); });
  ScreenSnapshot screen;
  WindowPresentation presentation(presenter, screen, false);
  const Timeline timeline(0);
  WindowLoop loop(exchange, presentation, presenter, rests, timeline);

  ScreenSnapshot last;
  std::thread program([&] {
    Machine machine{MachineConfig{}};
    machine.video.SetMode(mode::kEga16Color);
    ScreenSnapshot snapshot;
    for (int i = 0; i < 40; ++i) {
      machine.video.SetPixel(i, 10, 15);  // every publication changes the screen
      TakeSnapshot(machine, snapshot);
      exchange.Publish(snapshot);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    last = snapshot;
    // Time for the window to show the last; then the program ends.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    exchange.Finish();
  });
  const auto start = steady_clock::now();
  loop.Run();
  const Nanos elapsed = Since(start);
  program.join();
  EXPECT_GE(presenter.presents, 2);
  EXPECT_LE(presenter.presents, 1 + elapsed / period);
  EXPECT_EQ(presenter.shown.pixels, last.on.pixels);
  EXPECT_FALSE(loop.pacer().presents_wait());
}

}  // namespace
}  // namespace marquee
