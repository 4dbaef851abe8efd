// Telling that the screen changed, and the program's publications of it.
#include "host/snapshot/screen_state.h"

#include <gtest/gtest.h>

#include "machine/screen_picture.h"
#include "host/run/screen_publisher.h"

namespace marquee {
namespace {

class ScreenStateTest : public ::testing::Test {
 protected:
  void PutChar(int row, int col, char ch) {
    machine.memory.Store(Memory::kColorSegment, static_cast<std::uint16_t>(2 * (row * 80 + col)),
                         static_cast<std::uint8_t>(ch));
  }
  // A wait: the activity count moves, the screen does not.
  void Wait() { machine.clock.ChargeVideoBus(1000); machine.activity.Note(); }

  Machine machine{MachineConfig{}};
};

TEST_F(ScreenStateTest, StoresCursorPaletteAndModeCountAndAWaitDoesNot) {
  machine.video.SetMode(mode::kColorText);
  ScreenState state;
  EXPECT_TRUE(state.MayHaveChanged(machine));
  EXPECT_TRUE(state.Refresh(machine));
  EXPECT_FALSE(state.MayHaveChanged(machine));
  EXPECT_FALSE(state.Refresh(machine));

  Wait();
  EXPECT_TRUE(state.MayHaveChanged(machine));
  EXPECT_FALSE(state.Refresh(machine));

  PutChar(3, 10, 'X');
  EXPECT_TRUE(state.Refresh(machine));
  PutChar(3, 10, 'X');  // what was already there
  EXPECT_FALSE(state.Refresh(machine));

  machine.video.SetCursorPosition(10, 20);
  EXPECT_TRUE(state.MayHaveChanged(machine));
  EXPECT_TRUE(state.Refresh(machine));
  machine.video.SetPaletteEntry(7, 4);
  EXPECT_TRUE(state.Refresh(machine));
  machine.video.SetMode(mode::kEga16Color);
  EXPECT_TRUE(state.Refresh(machine));
  EXPECT_FALSE(state.Refresh(machine));
}

class Publications : public ScreenStateTest {
 protected:
  static constexpr Nanos kPeriod = kSecond / 60;

  // The publications so far, taking the newest into the snapshot kept, as the window does.
  int Taken() {
    if (exchange.TakeNewest(last)) ++count;
    return count;
  }
  // The publisher looks a frame period after it last did.
  void Later() { publisher.Update(machine, now += kPeriod); }

  ScreenExchange exchange;
  ScreenPublisher publisher{exchange, false, kPeriod};
  Nanos now = 0;
  int count = 0;
  ScreenSnapshot last;
};

TEST_F(Publications, OnlyWhatTheWindowWouldShowDifferentlyIsPublished) {
  machine.video.SetMode(mode::kEga16Color);
  Later();
  EXPECT_EQ(Taken(), 1);
  Later();
  Wait();
  Later();
  EXPECT_EQ(Taken(), 1) << "nothing changed";

  machine.video.SetPixel(1, 1, 15);
  Later();
  EXPECT_EQ(Taken(), 2);
  EXPECT_NE(last.on.pixels[1 * 320 + 1], last.on.pixels[0]);

  // The prompter's status alone (for the reading aids), which needs no render, and the
  // panning register alone.
  const std::uint64_t renders = publisher.renders();
  machine.prompter.Show(false, 10, 30);
  Later();
  EXPECT_EQ(Taken(), 3);
  EXPECT_TRUE(last.prompter.showing());
  EXPECT_EQ(publisher.renders(), renders);
  machine.video.panning().SetArea(8, 192);
  Later();
  EXPECT_EQ(Taken(), 4);
  EXPECT_TRUE(last.panning.Scrolls());

  // Inside a step's moves the picture from before them stays, marked as going on.
  const Nanos began = now;
  machine.video.panning().EndStep(1, began, 40 * kMillisecond);
  Later();
  EXPECT_EQ(Taken(), 5);
  const std::uint64_t before = last.serial;
  machine.video.panning().BeginStep(1);
  machine.video.SetPixel(2, 2, 15);
  Later();
  EXPECT_EQ(Taken(), 6);
  EXPECT_EQ(last.serial, before);
  EXPECT_TRUE(last.step_under_way);
  machine.video.panning().EndStep(1, began + 40 * kMillisecond, 40 * kMillisecond);
  Later();
  EXPECT_EQ(Taken(), 7);
  EXPECT_FALSE(last.step_under_way);
  EXPECT_EQ(last.panning.steps, 2u);
}

TEST_F(Publications, AScreenChangedAtEveryPollIsRenderedOnceAFrame) {
  // A conversion: the spinner turns and the counter counts at every byte, and every
  // byte is a poll.
  machine.video.SetMode(mode::kColorText);
  constexpr int kPolls = 10'000;
  for (int i = 0; i < kPolls; ++i) {
    PutChar(6, 34, "-\\|/"[i % 4]);
    PutChar(7, 50, static_cast<char>('0' + i % 10));
    publisher.Update(machine, i * (kPeriod / kPolls));
  }
  EXPECT_EQ(publisher.renders(), 1u) << "the first poll's, and none more within the period";
  EXPECT_EQ(Taken(), 1);
  // The rest of the burst is due a period after that render, and goes out whole then.
  EXPECT_EQ(publisher.due(), kPeriod);
  publisher.Update(machine, kPeriod);
  EXPECT_EQ(publisher.renders(), 2u);
  EXPECT_EQ(Taken(), 2);
  Picture screen;
  RenderScreen(machine, RenderOptions{true, true}, screen);
  EXPECT_EQ(last.on.pixels, screen.pixels) << "the screen as the last poll left it";
  // Nothing changed since: the polls cost nothing and nothing is due.
  for (int i = 1; i <= 100; ++i) publisher.Update(machine, kPeriod + i * kPeriod);
  EXPECT_EQ(publisher.renders(), 2u);
  EXPECT_EQ(publisher.due(), ScreenPublisher::kNever);
}

TEST_F(Publications, AChangeHeldBackFallsDueAPeriodAfterTheLastRenderAtTheRateSet) {
  machine.video.SetMode(mode::kColorText);
  publisher.Update(machine, 0);
  for (const Nanos period : {kSecond / 60, kSecond / 144, kSecond / 24}) {
    SCOPED_TRACE(period);
    publisher.SetFramePeriod(period);
    const Nanos rendered = now;
    const std::uint64_t renders = publisher.renders();
    EXPECT_EQ(publisher.due(), ScreenPublisher::kNever);
    PutChar(0, 0, static_cast<char>('a' + period % 26));
    publisher.Update(machine, rendered + period / 3);
    EXPECT_EQ(publisher.due(), rendered + period) << "held back";
    // A rest (the disk error report's wait) looks again when the publisher says.
    publisher.Update(machine, rendered + period - 1);
    EXPECT_EQ(publisher.renders(), renders) << "not yet";
    publisher.Update(machine, rendered + period);
    EXPECT_EQ(publisher.renders(), renders + 1);
    EXPECT_EQ(publisher.due(), ScreenPublisher::kNever);
    now = rendered + period;
  }
}

}  // namespace
}  // namespace marquee
