// Virtual time as the headless host, the test host and the motion benchmark share it.
#include "host/clock/virtual_time.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "machine/activity.h"
#include "machine/clock.h"

namespace marquee {
namespace {

constexpr Nanos ms = kMillisecond;

// A stretch shown: where the clock stood when it was shown, and up to when.
struct Shown {
  Nanos at;
  Nanos until;
  friend bool operator==(const Shown&, const Shown&) = default;
};

class VirtualTimeTest : public ::testing::Test {
 protected:
  Activity activity;
  Clock clock{activity};
  std::vector<Shown> shown;
  VirtualTime time{clock, [this](Nanos until) { shown.push_back({clock.Now(), until}); }};
};

TEST_F(VirtualTimeTest, EveryStretchIsShownBeforeTheClockPassesIt) {
  struct Step {
    const char* what;
    std::function<void(VirtualTime&, Clock&)> act;
    Nanos clock_after;
    std::vector<Shown> shown;
  };
  const std::vector<Step> steps = {
      {"a yielding poll lets a millisecond pass", [](VirtualTime& t, Clock&) { t.Yield(); }, 1 * ms,
       {{0, 1 * ms}}},
      {"a longer rest", [](VirtualTime& t, Clock&) { t.Yield(7 * ms); }, 8 * ms, {{1 * ms, 8 * ms}}},
      {"a stretch passed at once", [](VirtualTime& t, Clock&) { t.Pass(2 * ms); }, 10 * ms,
       {{8 * ms, 10 * ms}}},
      // The machine's wait moved its own clock; what it held is shown up to the deadline.
      {"a wait of the machine's",
       [](VirtualTime& t, Clock& c) {
         c.Advance(5 * ms);
         t.WaitUntil(15 * ms);
       },
       15 * ms, {{15 * ms, 15 * ms}}},
      {"a nudge", [](VirtualTime& t, Clock&) { t.Nudge(); }, 16 * ms, {{15 * ms, 16 * ms}}},
      {"nothing passes without being told", [](VirtualTime& t, Clock&) { t.CountPoll(); }, 16 * ms, {}},
  };
  for (const Step& s : steps) {
    shown.clear();
    s.act(time, clock);
    EXPECT_EQ(clock.Now(), s.clock_after) << s.what;
    EXPECT_EQ(shown, s.shown) << s.what;
  }
}

TEST_F(VirtualTimeTest, CountsThePollsInARowThatFindTheClockStandingStill) {
  EXPECT_EQ(time.last_poll(), 0) << "before the first poll";
  EXPECT_EQ(time.CountPoll(), 0) << "the first poll has none before it";
  EXPECT_EQ(time.CountPoll(), 1);
  EXPECT_EQ(time.CountPoll(), 2);
  time.Yield();
  EXPECT_EQ(time.CountPoll(), 0) << "time passed since the last poll";
  EXPECT_EQ(time.last_poll(), 1 * ms);
  EXPECT_EQ(time.CountPoll(), 1);
  // A nudge counts afresh from where it leaves the clock.
  time.Nudge();
  EXPECT_EQ(time.last_poll(), 2 * ms);
  EXPECT_EQ(time.CountPoll(), 1);
  clock.Advance(ms);  // a wait's time, between two polls
  EXPECT_EQ(time.CountPoll(), 0);
}

}  // namespace
}  // namespace marquee
