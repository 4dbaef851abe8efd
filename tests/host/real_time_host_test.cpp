// The real-time host with a recording input: real sleeps, so every bound
// here is one that a loaded machine cannot break (lateness only ever adds time).
#include "host/run/real_time_host.h"

#include <gtest/gtest.h>

#include "host/bridge/screen_exchange.h"
#include "host/run/screen_publisher.h"

#include <chrono>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace marquee {
namespace {

class RecordingInput : public InputSource {
 public:
  void PollEvents() override { ++polls; }
  void WaitEvents(Nanos timeout) override {
    rests.push_back(timeout);
    std::this_thread::sleep_for(std::chrono::nanoseconds(timeout));
  }
  int polls = 0;
  std::vector<Nanos> rests;
};

class RealTimeHostTest : public ::testing::Test {
 protected:
  void Attach(RealTimeHost::Parts parts) {
    host = std::make_unique<RealTimeHost>(machine, parts);
    machine.AttachHost(host.get());
  }
  void TearDown() override { machine.AttachHost(nullptr); }
  void Wait(Nanos t) { machine.clock.ChargeVideoBus(t / Clock::kVideoBusByte); }

  Machine machine{MachineConfig{}};
  std::unique_ptr<RealTimeHost> host;
};

TEST_F(RealTimeHostTest, WaitsSleepToTheDeadlineWithoutMovingTheTimeline) {
  Attach({});
  const Nanos step = 5 * kMillisecond;
  for (int i = 1; i <= 4; ++i) {
    Wait(step);
    // A loaded machine may stall this process past the allowed lag; the timeline is then
    // caught up on purpose (the next case checks that), so exactness holds only until then.
    if (host->stalls() != 0) break;
    // The timeline holds exactly the deadlines (no drift from sleeping late) ...
    EXPECT_EQ(machine.clock.Now(), i * step);
    // ... and real time has reached each of them.
    EXPECT_GE(host->Now(), i * step);
  }
}

TEST_F(RealTimeHostTest, TheTimelineIsCaughtUpOnlyAfterAStall) {
  Attach({});
  Wait(kMillisecond);
  // A poll just after a wait leaves the timeline where the program put it.
  machine.KeyWaiting();
  EXPECT_EQ(machine.clock.Now(), kMillisecond);
  EXPECT_EQ(host->stalls(), 0);
  // A stall longer than the allowed lag is not made up for with a burst of steps.
  std::this_thread::sleep_for(std::chrono::nanoseconds(RealTimeHost::kMaxLag + 10 * kMillisecond));
  machine.memory.Store(Memory::kColorSegment, 0, 'x');  // work between polls: no yield
  machine.KeyWaiting();
  EXPECT_GE(machine.clock.Now(), RealTimeHost::kMaxLag + 10 * kMillisecond);
  EXPECT_EQ(host->stalls(), 1);
  // A wait that starts that late returns at once and catches up as well.
  std::this_thread::sleep_for(std::chrono::nanoseconds(RealTimeHost::kMaxLag + 10 * kMillisecond));
  Wait(kMillisecond);
  EXPECT_EQ(host->stalls(), 2);
  EXPECT_GE(machine.clock.Now(), 2 * RealTimeHost::kMaxLag + 20 * kMillisecond);
}

TEST_F(RealTimeHostTest, IdlePollsRestInWholeMillisecondsAndFollowRealTime) {
  RecordingInput input;
  Attach({&input, nullptr, nullptr});
  for (int i = 0; i < Machine::kIdlePollsBeforeYield; ++i) machine.KeyWaiting();
  EXPECT_TRUE(input.rests.empty());  // the first fifteen answer at once
  for (int i = 0; i < 10; ++i) machine.KeyWaiting();
  ASSERT_EQ(input.rests.size(), 10u);
  for (Nanos rest : input.rests) EXPECT_EQ(rest, kMillisecond);
  EXPECT_GE(machine.clock.Now(), 10 * kMillisecond);
  EXPECT_LE(machine.clock.Now(), host->Now());
  // A key already in the buffer is answered without a rest.
  machine.PressKey(Key{'a', 30});
  input.rests.clear();
  machine.KeyWaiting();
  EXPECT_TRUE(input.rests.empty());
}

TEST_F(RealTimeHostTest, ALongWaitLooksAtInputAndStillEndsOnItsDeadline) {
  RecordingInput input;
  Attach({&input, nullptr, nullptr});
  Wait(30 * kMillisecond);
  EXPECT_EQ(machine.clock.Now(), 30 * kMillisecond);
  EXPECT_GE(host->Now(), 30 * kMillisecond);
  EXPECT_GE(input.polls + static_cast<int>(input.rests.size()), 1);
  for (Nanos rest : input.rests) {
    EXPECT_GE(rest, kMillisecond);
    EXPECT_EQ(rest % kMillisecond, 0);
    EXPECT_LE(rest, 29 * kMillisecond);  // the last millisecond is a precise sleep
  }
}

// Rests that return at once, each checked against the publisher's due time; once the
// change the publisher held back is out, the next rest ends the run.
class RestsUntilPublished : public InputSource {
 public:
  struct Published {};
  RestsUntilPublished(const ScreenPublisher& publisher, std::function<Nanos()> now, std::uint64_t renders)
      : publisher_(publisher), now_(std::move(now)), renders_(renders) {}
  void PollEvents() override {}
  void WaitEvents(Nanos timeout) override {
    ++rests;
    if (publisher_.renders() > renders_) throw Published{};
    const Nanos due = publisher_.due();
    if (due != ScreenPublisher::kNever && now_() + timeout > due + kMillisecond) {
      ++past_due;
      throw Published{};  // a rest past the due time: the wait would hold the change back
    }
  }
  int rests = 0;
  int past_due = 0;

 private:
  const ScreenPublisher& publisher_;
  std::function<Nanos()> now_;
  std::uint64_t renders_;
};

TEST_F(RealTimeHostTest, AChangeHeldBackGoesOutWhenDueWhileTheProgramWaits) {
  // The disk error report: the box is drawn and the program waits two seconds.
  ScreenExchange exchange;
  const Nanos period = 5 * kMillisecond;
  ScreenPublisher publisher(exchange, false, period);
  RestsUntilPublished rests(publisher, [this] { return host->Now(); }, 1);
  Attach({&rests, &publisher, nullptr});
  machine.video.SetMode(mode::kColorText);
  machine.KeyWaiting();
  ASSERT_EQ(publisher.renders(), 1u);
  machine.memory.Store(Memory::kColorSegment, 0, 'E');
  try {
    Wait(2 * kSecond);
    ADD_FAILURE() << "the wait ran to its end";
  } catch (const RestsUntilPublished::Published&) {
  }
  EXPECT_EQ(rests.past_due, 0) << "no rest went past the change's due time";
  ASSERT_EQ(publisher.renders(), 2u) << "published during the wait";
  ScreenSnapshot shown;
  ASSERT_TRUE(exchange.TakeNewest(shown));
  Picture screen;
  RenderScreen(machine, RenderOptions{true, true}, screen);
  EXPECT_EQ(shown.on.pixels, screen.pixels);
}

}  // namespace
}  // namespace marquee
