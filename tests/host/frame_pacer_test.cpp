// The frame pacer with presents timed as a platform would time them: presents that
// return at once, presents that wait for the monitor's refresh, and presents that are
// only slow; then the window loop's pacing on a clock the test moves
// (tests/support/test_clock.h), with frames that cost time to compose and to present,
// and with more than one output.
#include "host/present/frame_pacer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "host/bridge/screen_exchange.h"
#include "host/present/window_loop.h"
#include "host/present/output.h"
#include "support/recording_presenter.h"
#include "support/test_clock.h"

namespace marquee {
namespace {

constexpr Nanos kPeriod = kSecond / 60;

struct Presents {
  std::vector<Nanos> frame_times;
  std::vector<Nanos> shown;  // when each present returned
  bool presents_wait = false;
};

// Presents `frames` frames, each when the pacer wakes for it; `returns(start)` says when a
// present that began at `start` returns.
Presents Present(FramePacer& pacer, int frames, const std::function<Nanos(Nanos)>& returns,
            Nanos wake_latency = 0) {
  Presents run;
  Nanos now = 0;
  for (int i = 0; i < frames; ++i) {
    now = std::max(now, pacer.WakeAt()) + wake_latency;
    const Nanos frame_time = pacer.FrameFor(now);
    const Nanos end = returns(now);
    pacer.Presented(frame_time, now, end);
    run.frame_times.push_back(frame_time);
    run.shown.push_back(end);
    now = end;
  }
  run.presents_wait = pacer.presents_wait();
  return run;
}

// The monitor's refreshes are at whole multiples of the period, 5 ms past the origin.
Nanos NextRefresh(Nanos t) {
  const Nanos phase = 5 * kMillisecond;
  return ((t - phase) / kPeriod + 1) * kPeriod + phase;
}

TEST(FramePacer, QuickPresentsKeepToTheGridEvenWhenWakeUpsAreLate) {
  FramePacer pacer(kPeriod);
  const Presents run = Present(pacer, 100, [](Nanos start) { return start + kMillisecond / 2; },
                          kMillisecond);
  EXPECT_FALSE(run.presents_wait);
  for (std::size_t i = 1; i < run.frame_times.size(); ++i) {
    ASSERT_EQ(run.frame_times[i] - run.frame_times[i - 1], kPeriod) << i;
  }
}

TEST(FramePacer, PresentsThatWaitForTheRefreshLeadTheGridToTheRefreshes) {
  FramePacer pacer(kPeriod);
  const Presents run = Present(pacer, 100, [](Nanos start) { return NextRefresh(start); });
  EXPECT_TRUE(run.presents_wait);
  // Once learnt, every frame is composed for the refresh it is shown at, one a refresh.
  for (std::size_t i = 20; i < run.frame_times.size(); ++i) {
    ASSERT_EQ(run.shown[i] - run.shown[i - 1], kPeriod) << i;
    ASSERT_LE(std::abs(run.frame_times[i] - run.shown[i]), kMillisecond / 10) << i;
  }
}

TEST(FramePacer, PresentsThatAreOnlySlowAreNotTakenForWaitingOnes) {
  FramePacer pacer(kPeriod);
  // Each present costs 4 ms (a software renderer), which is a good part of the period.
  const Presents run = Present(pacer, 100, [](Nanos start) { return start + 4 * kMillisecond; });
  EXPECT_FALSE(run.presents_wait);
  for (std::size_t i = 20; i < run.frame_times.size(); ++i) {
    ASSERT_EQ(run.frame_times[i] - run.frame_times[i - 1], kPeriod) << i;
  }
  // A display of another rate starts the learning again.
  pacer.SetPeriod(kSecond / 144);
  const Presents again = Present(pacer, 100, [](Nanos start) { return NextRefresh(start); });
  EXPECT_FALSE(again.presents_wait) << "refreshes of 60 Hz are no refreshes of 144 Hz";
}

TEST(FramePacer, OnceQuickPresentsHaveSettledItsOwnGridASlowSpellDoesNotShakeIt) {
  FramePacer pacer(kPeriod);
  // Presents return at once; then a spell of slow ones (the machine is busy), then quick
  // ones again. The pacer settled on its own grid from the first few: the slow spell is
  // not tried as presents waiting for the refresh, which would move the grid.
  int frame = 0;
  const Presents run = Present(pacer, 100, [&frame](Nanos start) {
    ++frame;
    return start + (frame > 40 && frame <= 50 ? 3 * kMillisecond : kMillisecond / 2);
  });
  EXPECT_FALSE(run.presents_wait);
  for (std::size_t i = 1; i < run.frame_times.size(); ++i) {
    ASSERT_EQ(run.frame_times[i] - run.frame_times[i - 1], kPeriod) << i;
  }
}

TEST(FramePacer, AGridLeftBehindStartsAgainAndSkippedFramesKeepItsPlace) {
  FramePacer pacer(kPeriod);
  EXPECT_EQ(pacer.FrameFor(0), 0);
  pacer.Presented(0, 0, kMillisecond);
  EXPECT_EQ(pacer.WakeAt(), kPeriod);
  pacer.Skipped(kPeriod);
  EXPECT_EQ(pacer.WakeAt(), 2 * kPeriod);
  // Half a second without frames: the next is for the moment it is asked for.
  EXPECT_EQ(pacer.FrameFor(kSecond / 2), kSecond / 2);
}

// The window loop on the test clock. A presenter whose work takes time there: handing
// it a frame (the upload, the last step of composing) costs `compose`; a present costs
// `present`, or with `vsync` waits for the next refresh of a monitor whose refreshes are
// at whole periods past 5 ms. It notes when each present returned.
class TimedPresenter : public testing::RecordingPresenter {
 public:
  TimedPresenter(testing::TestClock& clock, Nanos period)
      : RecordingPresenter(period), clock_(clock), period_(period) {}
  void Upload(const Picture& picture, int first_row, int end_row) override {
    RecordingPresenter::Upload(picture, first_row, end_row);
    clock_.Pass(compose);
  }
  void Present() override {
    if (vsync) {
      const Nanos phase = 5 * kMillisecond;
      clock_.SleepUntil(((clock_.Now() - phase) / period_ + 1) * period_ + phase);
    } else {
      clock_.Pass(present);
    }
    RecordingPresenter::Present();
    shown_at.push_back(clock_.Now());
  }

  Nanos compose = 0;
  Nanos present = 0;
  bool vsync = false;
  std::vector<Nanos> shown_at;

 private:
  testing::TestClock& clock_;
  Nanos period_;
};

// The window's events: none but what the clock's schedule brings. A loop that looks at
// them again and again while no time passes is stuck (it would spin a core).
class NoEvents : public InputSource {
 public:
  explicit NoEvents(const testing::TestClock& clock) : clock_(clock) {}
  void PollEvents() override {
    looks_ = clock_.Now() == last_ ? looks_ + 1 : 0;
    last_ = clock_.Now();
    if (looks_ > 1000) throw std::runtime_error("the loop spins without time passing");
  }
  void WaitEvents(Nanos) override { throw std::logic_error("the loop rests on its clock"); }

 private:
  const testing::TestClock& clock_;
  Nanos last_ = -1;
  int looks_ = 0;
};

class LoopOnTheTestClock : public ::testing::Test {
 protected:
  static constexpr Nanos kPeriod = 10 * kMillisecond;

  // The program publishes a snapshot whose picture differs from the one before at `t`.
  void PublishAt(Nanos t) {
    clock.At(t, [this] {
      ++published;
      program_side.on = Picture{4, 2, std::vector<std::uint32_t>(8, published)};
      program_side.blinks = false;
      exchange.Publish(program_side);
    });
  }
  // ... from `from` to before `until`, one every `every`.
  void PublishEvery(Nanos every, Nanos from, Nanos until) {
    for (Nanos t = from; t < until; t += every) PublishAt(t);
  }
  void FinishAt(Nanos t) {
    clock.At(t, [this] { exchange.Finish(); });
  }
  void Run() { loop.Run(); }
  // How far apart the presents returned, from the `first` on.
  std::vector<Nanos> Gaps(std::size_t first) const {
    std::vector<Nanos> gaps;
    for (std::size_t i = first + 1; i < presenter.shown_at.size(); ++i) {
      gaps.push_back(presenter.shown_at[i] - presenter.shown_at[i - 1]);
    }
    return gaps;
  }

  testing::TestClock clock;
  TimedPresenter presenter{clock, kPeriod};
  NoEvents events{clock};
  ScreenExchange exchange;
  Output output{presenter, false};
  WindowLoop loop{exchange, {&output}, events, clock};
  ScreenSnapshot program_side;
  std::uint32_t published = 0;
};

TEST_F(LoopOnTheTestClock, ServesThePublishedScreenAtMostOnceARefreshUntilTheProgramEnds) {
  // Forty publications 2 ms apart: the first is shown at once, then one frame a period
  // on the grid it began, the last (at 78 ms) at the next frame's time, 80 ms.
  PublishEvery(2 * kMillisecond, 0, 80 * kMillisecond);
  // After a quiet spell a publication ends the loop's rest at once, and the grid starts
  // afresh from it.
  PublishAt(412'300'000);
  FinishAt(500 * kMillisecond);
  Run();
  std::vector<Nanos> expected;
  for (int i = 0; i <= 8; ++i) expected.push_back(i * kPeriod);
  expected.push_back(412'300'000);
  EXPECT_EQ(presenter.shown_at, expected);
  EXPECT_EQ(presenter.shown.pixels, std::vector<std::uint32_t>(8, published));
  EXPECT_EQ(clock.Now(), 500 * kMillisecond) << "the loop ended with the program";
  EXPECT_FALSE(loop.pacer().presents_wait());
}

TEST_F(LoopOnTheTestClock, ASlowComposeIsNotTakenForAPresentThatWaitsForTheRefresh) {
  // Composing takes 6 ms of a 10 ms period (a software renderer at a large size); the
  // present itself returns at once. Only the present is timed, so the pacer keeps to
  // its own grid from the first frame: every frame a period after the one before.
  presenter.compose = 6 * kMillisecond;
  PublishEvery(kMillisecond, 0, kSecond);
  FinishAt(kSecond);
  Run();
  ASSERT_GE(presenter.shown_at.size(), 90u);
  EXPECT_FALSE(loop.pacer().presents_wait());
  for (const Nanos gap : Gaps(0)) ASSERT_EQ(gap, kPeriod);
}

TEST_F(LoopOnTheTestClock, PresentsThatWaitForTheRefreshAreLearntAndFollowed) {
  // The same slow compose, and presents that wait for the monitor: once learnt, every
  // frame is shown at a refresh, one a refresh, composed ahead of it.
  presenter.compose = 3 * kMillisecond;
  presenter.vsync = true;
  PublishEvery(kMillisecond, 0, kSecond);
  FinishAt(kSecond);
  Run();
  EXPECT_TRUE(loop.pacer().presents_wait());
  ASSERT_GE(presenter.shown_at.size(), 90u);
  for (const Nanos gap : Gaps(10)) ASSERT_EQ(gap, kPeriod);
  for (std::size_t i = 10; i < presenter.shown_at.size(); ++i) {
    ASSERT_EQ((presenter.shown_at[i] - 5 * kMillisecond) % kPeriod, 0) << "at a refresh";
  }
}

TEST_F(LoopOnTheTestClock, EveryOutputGetsEveryFrameEachAtItsOwnRefreshPacedByTheFirst) {
  // Beside the first output, one of the same refresh and one of a four times slower one.
  testing::RecordingPresenter same(kPeriod);
  testing::RecordingPresenter slow(4 * kPeriod);
  Output same_output(same, false);
  Output slow_output(slow, false);
  WindowLoop three{exchange, {&output, &same_output, &slow_output}, events, clock};
  EXPECT_EQ(three.pacer().period(), kPeriod) << "paced by the first";
  PublishEvery(2 * kMillisecond, 0, 80 * kMillisecond);
  FinishAt(500 * kMillisecond);
  three.Run();
  // The first shows a frame a period while the picture changes, the last at 80 ms; the
  // one of the same refresh gets every frame it does, the same rows of the same
  // pictures; the slow one a frame when its own period (less half the first's, for a
  // grid that runs a little early) has passed: at 0, 40 and 80 ms.
  std::vector<Nanos> expected;
  for (int i = 0; i <= 8; ++i) expected.push_back(i * kPeriod);
  EXPECT_EQ(presenter.shown_at, expected);
  EXPECT_EQ(same.presents, 9);
  EXPECT_EQ(same.uploads, presenter.uploads);
  EXPECT_EQ(slow.presents, 3);
  const testing::RecordingPresenter* const all[] = {&presenter, &same, &slow};
  for (const testing::RecordingPresenter* each : all) {
    EXPECT_EQ(each->shown.pixels, std::vector<std::uint32_t>(8, published));
  }
}

TEST_F(LoopOnTheTestClock, AnOutputTakenOutIsServedNoMoreAndOnePutBackCatchesUp) {
  // A second window, closed at 35 ms and opened again (as a new output) at 300 ms.
  testing::RecordingPresenter second(kPeriod);
  testing::RecordingPresenter again(kPeriod);
  Output second_output(second, false);
  Output again_output(again, false);
  WindowLoop two{exchange, {&output, &second_output}, events, clock};
  PublishEvery(2 * kMillisecond, 0, 80 * kMillisecond);
  clock.At(35 * kMillisecond, [&] { two.SetOutputs({&output}); });
  clock.At(300 * kMillisecond, [&] { two.SetOutputs({&output, &again_output}); });
  FinishAt(500 * kMillisecond);
  two.Run();
  EXPECT_EQ(presenter.shown_at.size(), 9u) << "the first is served throughout";
  EXPECT_EQ(two.pacer().period(), kPeriod);
  EXPECT_EQ(second.presents, 4) << "at 0, 10, 20 and 30 ms, and never after it was taken out";
  EXPECT_NE(second.shown.pixels, std::vector<std::uint32_t>(8, published));
  EXPECT_EQ(again.presents, 1) << "the newest picture, once, though nothing was published since";
  EXPECT_EQ(again.shown.pixels, std::vector<std::uint32_t>(8, published));
}

}  // namespace
}  // namespace marquee
