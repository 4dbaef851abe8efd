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
#include "host/present/output.h"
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

// A program for the window loop: 40 publications 2 ms apart, each changing the screen,
// then a rest long enough for the window to show the last, then the end.
ScreenSnapshot PublishAndEnd(ScreenExchange& exchange) {
  Machine machine{MachineConfig{}};
  machine.video.SetMode(mode::kEga16Color);
  ScreenSnapshot snapshot;
  for (int i = 0; i < 40; ++i) {
    machine.video.SetPixel(i, 10, 15);  // every publication changes the screen
    TakeSnapshot(machine, snapshot);
    exchange.Publish(snapshot);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  exchange.Finish();
  return snapshot;
}

TEST(WindowLoop, ServesThePublishedScreenNoFasterThanTheRefreshUntilTheProgramEnds) {
  const Nanos period = 10 * kMillisecond;
  testing::RecordingPresenter presenter(period);
  Rests rests;
  ScreenExchange exchange([&] { rests.Wake(); });
  Output output(presenter, false);
  const Timeline timeline(0);
  WindowLoop loop(exchange, {&output}, rests, timeline);

  ScreenSnapshot last;
  std::thread program([&] { last = PublishAndEnd(exchange); });
  const auto start = steady_clock::now();
  loop.Run();
  const Nanos elapsed = Since(start);
  program.join();
  EXPECT_GE(presenter.presents, 2);
  EXPECT_LE(presenter.presents, 1 + elapsed / period);
  EXPECT_EQ(presenter.shown.pixels, last.on.pixels);
  EXPECT_FALSE(loop.pacer().presents_wait());
}

// Two outputs of the same refresh: each gets every frame the first does, the same rows
// of the same pictures. One of a slower refresh gets them no faster than it shows them,
// and the last all the same; the frames are paced by the first.
TEST(WindowLoop, EveryOutputGetsEveryFrameEachAtItsOwnRefreshPacedByTheFirst) {
  const Nanos period = 10 * kMillisecond;
  testing::RecordingPresenter first(period);
  testing::RecordingPresenter same(period);
  testing::RecordingPresenter slow(4 * period);
  Output first_output(first, false);
  Output same_output(same, false);
  Output slow_output(slow, false);
  Rests rests;
  ScreenExchange exchange([&] { rests.Wake(); });
  const Timeline timeline(0);
  WindowLoop loop(exchange, {&first_output, &same_output, &slow_output}, rests, timeline);
  EXPECT_EQ(loop.pacer().period(), period);

  ScreenSnapshot last;
  std::thread program([&] { last = PublishAndEnd(exchange); });
  const auto start = steady_clock::now();
  loop.Run();
  const Nanos elapsed = Since(start);
  program.join();
  EXPECT_GE(first.presents, 2);
  EXPECT_EQ(same.presents, first.presents);
  EXPECT_EQ(same.uploads, first.uploads);
  EXPECT_GE(slow.presents, 1);
  // Its frames come on the first's grid, each due a period after the last less half a
  // period of the first's (the grid may run a little early).
  EXPECT_LE(slow.presents, 1 + elapsed / (4 * period - period / 2));
  for (const auto* presenter : {&first, &same, &slow}) {
    EXPECT_EQ(presenter->shown.pixels, last.on.pixels);
  }
  EXPECT_EQ(loop.pacer().period(), period);
}

}  // namespace
}  // namespace marquee
