// Where the remotes meet the program: bounded, in order, told of changes; and the two
// guards every server shares, the log of a line a minute and the rate of commands.
#include "host/remote/remote_hub.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/remote/log_limiter.h"
#include "host/remote/rate_limit.h"

namespace marquee {
namespace {

TEST(RemoteHub, CommandsWaitInOrderUpToABoundAndWakeTheProgram) {
  RemoteHub hub;
  int wakes = 0;
  hub.SetCommandWake([&] { ++wakes; });
  for (std::size_t i = 0; i < RemoteHub::kMaxWaiting; ++i) {
    ASSERT_TRUE(hub.Submit({RemoteCommandKind::Delay, static_cast<int>(i % 71)}));
  }
  EXPECT_FALSE(hub.Submit({RemoteCommandKind::Go}));
  EXPECT_EQ(hub.dropped(), 1u);
  EXPECT_EQ(hub.submitted(), RemoteHub::kMaxWaiting);
  EXPECT_EQ(wakes, static_cast<int>(RemoteHub::kMaxWaiting));  // not for the dropped one

  RemoteCommand first;
  ASSERT_TRUE(hub.TakeCommand(first));
  EXPECT_EQ(first, (RemoteCommand{RemoteCommandKind::Delay, 0}));
  std::vector<RemoteCommand> rest;
  hub.TakeCommands(rest);
  ASSERT_EQ(rest.size(), RemoteHub::kMaxWaiting - 1);
  EXPECT_EQ(rest.front().delay, 1);
  EXPECT_FALSE(hub.HasCommands());
}

TEST(RemoteHub, TheStatusChangesWithWhatItIsMadeOfAndTellsItsListeners) {
  RemoteHub hub;
  int told = 0;
  hub.AddChangeListener([&] { ++told; });
  PrompterStatus prompter;
  hub.Report(prompter, 5 * kSecond);  // as it was: no change
  EXPECT_EQ(hub.serial(), 0u);
  prompter.Show(false, 12, 40);
  hub.Report(prompter, 6 * kSecond);
  EXPECT_EQ(hub.serial(), 1u);
  hub.Report(prompter, 7 * kSecond);  // the time alone is no change
  EXPECT_EQ(hub.serial(), 1u);
  hub.SetOperatorView({80, true});
  EXPECT_EQ(hub.serial(), 2u);
  EXPECT_EQ(told, 2);
  EXPECT_TRUE(hub.Status().showing);
  EXPECT_TRUE(hub.Status().aids);
}

TEST(RemoteHub, TheElapsedTimeRunsOnTheClockBetweenReports) {
  Nanos now = 10 * kSecond;
  RemoteHub hub([&] { return now; });
  PrompterStatus prompter;
  prompter.Show(false, 12, 40);
  prompter.Go(10 * kSecond);
  hub.Report(prompter, 10 * kSecond);
  now = 73 * kSecond;
  EXPECT_EQ(hub.Status().elapsed_ms, 63'000);
  // Without a clock (virtual time) the status stands at the last report.
  RemoteHub still;
  still.Report(prompter, 12 * kSecond);
  EXPECT_EQ(still.Status().elapsed_ms, 2'000);
}

TEST(LogLimiter, WritesALineAMinuteAndCountsWhatItHeldBack) {
  Nanos now = 0;
  std::vector<std::string> lines;
  LogLimiter log([&](const std::string& line) { lines.push_back(line); }, [&] { return now; });
  log.Note("a bad packet");
  for (int i = 0; i < 1000; ++i) log.Note("another");
  now = LogLimiter::kInterval - 1;
  log.Note("still within the minute");
  now = LogLimiter::kInterval;
  log.Note("a minute on");
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "marquee: a bad packet",
                       "marquee: a minute on (and 1001 more dropped in the last minute)"}));
  EXPECT_EQ(log.noted(), 1003u);
}

TEST(RateLimit, ABurstThenTheRateAndNoMore) {
  RateLimit limit(20, 20);
  int allowed = 0;
  for (int i = 0; i < 100; ++i) allowed += limit.Allow(0) ? 1 : 0;
  EXPECT_EQ(allowed, 20);
  // A second later twenty more; a command every 50 ms from then on passes, faster not.
  allowed = 0;
  for (int i = 0; i < 100; ++i) allowed += limit.Allow(kSecond) ? 1 : 0;
  EXPECT_EQ(allowed, 20);
  int steady = 0;
  for (int i = 1; i <= 40; ++i) steady += limit.Allow(kSecond + i * 50 * kMillisecond) ? 1 : 0;
  EXPECT_EQ(steady, 40);
  int flood = 0;
  for (int i = 1; i <= 40; ++i) flood += limit.Allow(3 * kSecond + i * 10 * kMillisecond) ? 1 : 0;
  EXPECT_EQ(flood, 8);  // 400 ms at 20 a second
  EXPECT_EQ(limit.dropped(), 80u + 80u + 32u);
  // A clock that goes back gives nothing extra.
  EXPECT_FALSE(limit.Allow(0));
}

}  // namespace
}  // namespace marquee
