// The real-time host's rules on a clock the test moves (tests/support/test_clock.h):
// deadlines, the catch-up after a stall, the idle rests, input that ends a rest, the
// publisher's due time and an end asked for from another part, each to the nanosecond.
// One smoke test at the end runs on real time.
#include "host/run/real_time_host.h"

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <vector>

#include "host/bridge/input_queue.h"
#include "host/bridge/screen_exchange.h"
#include "host/clock/real_clock.h"
#include "host/run/screen_publisher.h"
#include "support/test_clock.h"

namespace marquee {
namespace {

using testing::TestClock;

constexpr Nanos kMicrosecond = 1000;

class RealTimeHostTest : public ::testing::Test {
 protected:
  void Attach(RealTimeHost::Parts parts) {
    if (!parts.clock) parts.clock = &clock;
    host.emplace(machine, parts);
    machine.AttachHost(&*host);
  }
  void TearDown() override { machine.AttachHost(nullptr); }
  // A wait of the program's of `t` on the machine's timeline.
  void Wait(Nanos t) { machine.clock.ChargeVideoBus(t / Clock::kVideoBusByte); }
  // A poll with work before it, which never yields.
  void BusyPoll() {
    machine.memory.Store(Memory::kColorSegment, 0, 'x');
    machine.KeyWaiting();
  }
  std::vector<TestClock::Rest> RestsFrom(std::size_t first) const {
    return {clock.rests.begin() + static_cast<std::ptrdiff_t>(first), clock.rests.end()};
  }

  Machine machine{MachineConfig{}};
  TestClock clock;
  InputQueue queue;
  QueuedInput input{queue, machine};
  std::optional<RealTimeHost> host;
};

TEST_F(RealTimeHostTest, WaitsEndOnTheirDeadlinesAndLateWakeUpsNeverAddUp) {
  const Nanos step = 5 * kMillisecond;
  // However late every sleep and rest returns, each wait ends on its deadline of the
  // machine's timeline, and real time is never more than one wake-up past it.
  for (const Nanos late : {Nanos{0}, 300 * kMicrosecond, 3 * kMillisecond / 2}) {
    SCOPED_TRACE(late);
    clock = TestClock(machine.clock.Now());
    clock.late = late;
    Attach({&input});
    const Nanos start = machine.clock.Now();
    for (int i = 1; i <= 100; ++i) {
      const std::size_t first = clock.rests.size();
      Wait(step);
      const Nanos deadline = start + i * step;
      ASSERT_EQ(machine.clock.Now(), deadline) << i;
      ASSERT_GE(clock.Now(), deadline) << i;
      ASSERT_LE(clock.Now(), deadline + late) << i;
      for (const TestClock::Rest& rest : RestsFrom(first)) {
        if (!rest.events) continue;
        // Rests for input are whole milliseconds and leave the last one to a sleep.
        EXPECT_EQ((rest.until - rest.from) % kMillisecond, 0) << i;
        EXPECT_LE(rest.until, deadline - kMillisecond) << i;
      }
      if (late == 0) {
        ASSERT_FALSE(clock.rests.back().events) << "the last stretch is a sleep";
        ASSERT_EQ(clock.rests.back().ended, deadline) << i;
      }
    }
    EXPECT_EQ(host->stalls(), 0);
  }
}

TEST_F(RealTimeHostTest, TheTimelineIsCaughtUpOnlyAfterAStallLongerThanTheLagAllowed) {
  struct Case {
    Nanos stall;
    bool caught_up;
  };
  for (const Case c : {Case{RealTimeHost::kMaxLag - kMillisecond, false}, Case{RealTimeHost::kMaxLag, false},
                       Case{RealTimeHost::kMaxLag + 1, true}, Case{10 * RealTimeHost::kMaxLag, true}}) {
    SCOPED_TRACE(c.stall);
    clock = TestClock(machine.clock.Now());
    Attach({&input});
    const Nanos before = machine.clock.Now();
    // The process stands still (another program had the core), then the program polls
    // between two pieces of work: the poll answers at once ...
    clock.Pass(c.stall);
    BusyPoll();
    EXPECT_TRUE(clock.rests.empty());
    // ... and the timeline goes on where the program left it, unless it lags too far:
    // then it jumps to real time instead of making up the time in a burst of steps.
    EXPECT_EQ(machine.clock.Now(), c.caught_up ? before + c.stall : before);
    EXPECT_EQ(host->stalls(), c.caught_up ? 1 : 0);

    // A wait whose deadline had passed that long ago when it began returns at once, the
    // same way.
    const Nanos deadline = machine.clock.Now() + kMillisecond;
    clock.Pass(deadline + c.stall - clock.Now());
    Wait(kMillisecond);
    EXPECT_TRUE(clock.rests.empty()) << "no rest, no sleep";
    EXPECT_EQ(machine.clock.Now(), c.caught_up ? deadline + c.stall : deadline);
    EXPECT_EQ(host->stalls(), c.caught_up ? 2 : 0);
  }
}

TEST_F(RealTimeHostTest, AnIdleProgramRestsAMillisecondAtATimeThenFiftyAfterATenthOfASecond) {
  Attach({&input});
  // The first fifteen polls of an idle run answer at once (the type-ahead's discard reads
  // fifteen times).
  for (int i = 0; i < Machine::kIdlePollsBeforeYield; ++i) machine.KeyWaiting();
  EXPECT_TRUE(clock.rests.empty());
  // Then every poll rests a millisecond for input, and the timeline follows real time ...
  for (int i = 0; i < 100; ++i) {
    machine.KeyWaiting();
    ASSERT_EQ(clock.rests.size(), static_cast<std::size_t>(i + 1));
    const TestClock::Rest& rest = clock.rests.back();
    ASSERT_TRUE(rest.events);
    ASSERT_EQ(rest.from, i * kMillisecond);
    ASSERT_EQ(rest.until, (i + 1) * kMillisecond);
    ASSERT_EQ(machine.clock.Now(), clock.Now());
  }
  // ... and from a tenth of a second of idling on, fifty.
  for (int i = 0; i < 3; ++i) {
    machine.KeyWaiting();
    const TestClock::Rest& rest = clock.rests.back();
    ASSERT_EQ(rest.from, 100 * kMillisecond + i * 50 * kMillisecond);
    ASSERT_EQ(rest.until - rest.from, 50 * kMillisecond);
    ASSERT_EQ(machine.clock.Now(), clock.Now());
  }

  // Input that comes during a rest ends it at once, and the poll answers with it.
  const Nanos rest_began = clock.Now();
  clock.At(rest_began + 7 * kMillisecond, [this] { queue.Push(KeyPress{Key{'a', 30}}); });
  const std::optional<Key> key = machine.KeyWaiting();
  EXPECT_EQ(key, (Key{'a', 30}));
  EXPECT_EQ(clock.rests.back().ended, rest_began + 7 * kMillisecond);
  EXPECT_EQ(machine.clock.Now(), rest_began + 7 * kMillisecond);
  machine.ReadKey();

  // A key that is in the buffer already when an idle poll comes is answered without a rest.
  for (int i = 0; i <= Machine::kIdlePollsBeforeYield; ++i) machine.KeyWaiting();
  const std::size_t rests = clock.rests.size();
  machine.PressKey(Key{'b', 48});
  EXPECT_EQ(machine.KeyWaiting(), (Key{'b', 48}));
  EXPECT_EQ(clock.rests.size(), rests);
  machine.ReadKey();

  // A new idle run starts with millisecond rests again.
  for (int i = 0; i <= Machine::kIdlePollsBeforeYield; ++i) machine.KeyWaiting();
  EXPECT_EQ(clock.rests.back().until - clock.rests.back().from, kMillisecond);
}

TEST_F(RealTimeHostTest, NoRestGoesPastTheTimeAChangeHeldBackFallsDue) {
  constexpr Nanos kPeriod = 5 * kMillisecond;
  ScreenExchange exchange;
  ScreenPublisher publisher(exchange, false, kPeriod);
  Attach({&input, &publisher});
  machine.video.SetMode(mode::kColorText);
  machine.KeyWaiting();
  ASSERT_EQ(publisher.renders(), 1u) << "rendered at 0";
  ScreenSnapshot shown;
  ASSERT_TRUE(exchange.TakeNewest(shown));

  // The disk error report: the box is drawn 1.3 ms later, and the program waits two
  // seconds. The box is held back until a period after the last render, 5 ms; the wait
  // rests for input up to a whole millisecond before it, sleeps to it, publishes the
  // box, and then rests on to its own deadline.
  clock.Pass(1300 * kMicrosecond);
  machine.memory.Store(Memory::kColorSegment, 0, 'E');
  const Nanos deadline = machine.clock.Now() + 2 * kSecond;
  Wait(2 * kSecond);
  ASSERT_GE(clock.rests.size(), 2u);
  EXPECT_EQ(clock.rests[0].from, 1300 * kMicrosecond);
  EXPECT_EQ(clock.rests[0].until, 4300 * kMicrosecond);
  EXPECT_TRUE(clock.rests[0].events);
  EXPECT_EQ(clock.rests[1].until, kPeriod);
  EXPECT_FALSE(clock.rests[1].events);
  for (std::size_t i = 2; i < clock.rests.size(); ++i) EXPECT_GE(clock.rests[i].from, kPeriod);
  EXPECT_EQ(publisher.renders(), 2u);
  EXPECT_EQ(machine.clock.Now(), deadline);
  ASSERT_TRUE(exchange.TakeNewest(shown));
  Picture screen;
  RenderScreen(machine, RenderOptions{true, true}, screen);
  EXPECT_EQ(shown.on.pixels, screen.pixels);

  // An idle program's rest is cut short the same way: a change 0.4 ms before it falls
  // due is published after a sleep of 0.4 ms, not a millisecond's rest.
  const Nanos rendered = clock.Now();
  machine.memory.Store(Memory::kColorSegment, 2, 'F');
  machine.KeyWaiting();
  ASSERT_EQ(publisher.renders(), 3u) << "rendered at once, a period after the last";
  clock.Pass(kPeriod - 400 * kMicrosecond);
  machine.memory.Store(Memory::kColorSegment, 4, 'G');
  machine.KeyWaiting();
  ASSERT_EQ(publisher.due(), rendered + kPeriod) << "held back";
  const std::size_t first = clock.rests.size();
  for (int i = 0; clock.rests.size() == first; ++i) {
    ASSERT_LE(i, Machine::kIdlePollsBeforeYield) << "the idle run yields";
    machine.KeyWaiting();
  }
  EXPECT_FALSE(clock.rests.back().events);
  EXPECT_EQ(clock.rests.back().from, rendered + kPeriod - 400 * kMicrosecond);
  EXPECT_EQ(clock.rests.back().ended, rendered + kPeriod);
  machine.KeyWaiting();
  EXPECT_EQ(publisher.renders(), 4u);
}

TEST_F(RealTimeHostTest, AnEndAskedForByAnotherPartEndsTheRunAtTheNextPollOrTurnOfAWait) {
  Attach({&input});
  // A window that fails halfway through the program's two-second wait.
  clock.At(700 * kMillisecond, [this] { host->EndRun(SIGHUP, EndCause::WindowFailed); });
  try {
    Wait(2 * kSecond);
    ADD_FAILURE() << "the wait ran to its end";
  } catch (const EndRequested& end) {
    EXPECT_EQ(end.signal(), SIGHUP);
    EXPECT_EQ(end.cause(), EndCause::WindowFailed);
  }
  EXPECT_EQ(clock.Now(), 700 * kMillisecond) << "at the rest it ended";
  // It stays asked for: every later poll ends the run too.
  EXPECT_THROW(machine.KeyWaiting(), EndRequested);
}

// Input for the real clock's rests: records the timeout of each and returns at once.
class RecordingInput : public InputSource {
 public:
  void PollEvents() override { ++polls; }
  void WaitEvents(Nanos timeout) override { timeouts.push_back(timeout); }
  int polls = 0;
  std::vector<Nanos> timeouts;
};

TEST(RealClock, RestsAreWholeMillisecondsAndAMomentPassedIsOnlyALook) {
  RealClock clock(0);
  RecordingInput input;
  clock.WaitEventsUntil(input, clock.Now() - kSecond);
  EXPECT_EQ(input.polls, 1);
  EXPECT_TRUE(input.timeouts.empty());
  clock.WaitEventsUntil(input, clock.Now() + 10 * kSecond);
  ASSERT_EQ(input.timeouts.size(), 1u);
  EXPECT_EQ(input.timeouts[0] % kMillisecond, 0);
  EXPECT_GT(input.timeouts[0], 0);
  EXPECT_LE(input.timeouts[0], 10 * kSecond);
}

// The smoke test on real time: the host on its own steady clock, with real sleeps. Every
// bound here is one that a loaded machine cannot break (lateness only ever adds time).
TEST(RealTimeHostOnRealTime, WaitsSleepToTheirDeadlines) {
  Machine machine{MachineConfig{}};
  RealTimeHost host(machine, RealTimeHost::Parts{});
  const AttachedHost attached(machine, host);
  const Nanos step = 5 * kMillisecond;
  for (int i = 1; i <= 4; ++i) {
    machine.clock.ChargeVideoBus(step / Clock::kVideoBusByte);
    EXPECT_GE(host.Now(), i * step);
    // A stall past the lag allowed catches the timeline up on purpose (and then it is
    // past the deadline); otherwise it holds the deadlines exactly.
    if (host.stalls() == 0) {
      EXPECT_EQ(machine.clock.Now(), i * step);
    }
  }
}

}  // namespace
}  // namespace marquee
