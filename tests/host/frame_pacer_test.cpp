// The frame pacer with presents timed as a platform would time them: presents that
// return at once, presents that wait for the monitor's refresh, and presents that are
// only slow.
#include "host/present/frame_pacer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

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

}  // namespace
}  // namespace marquee
