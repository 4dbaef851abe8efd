// Telling that the screen changed, and the program's publications of it.
#include "host/screen_state.h"

#include <gtest/gtest.h>

#include "host/screen_publisher.h"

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
  // The publications so far, taking the newest into the snapshot kept, as the window does.
  int Taken() {
    if (exchange.TakeNewest(last)) ++count;
    return count;
  }

  ScreenExchange exchange;
  int count = 0;
  ScreenSnapshot last;
};

TEST_F(Publications, OnlyWhatTheWindowWouldShowDifferentlyIsPublished) {
  ScreenPublisher publisher(exchange, false);
  machine.video.SetMode(mode::kEga16Color);
  publisher.Update(machine);
  EXPECT_EQ(Taken(), 1);
  publisher.Update(machine);
  Wait();
  publisher.Update(machine);
  EXPECT_EQ(Taken(), 1) << "nothing changed";

  machine.video.SetPixel(1, 1, 15);
  publisher.Update(machine);
  EXPECT_EQ(Taken(), 2);
  EXPECT_NE(last.on.pixels[1 * 320 + 1], last.on.pixels[0]);

  // The prompter's status alone (for the reading aids) and the panning register alone.
  machine.prompter.Show(false, 10, 30);
  publisher.Update(machine);
  EXPECT_EQ(Taken(), 3);
  EXPECT_TRUE(last.prompter.showing());
  machine.video.panning().SetArea(8, 192);
  publisher.Update(machine);
  EXPECT_EQ(Taken(), 4);
  EXPECT_TRUE(last.panning.Scrolls());

  // Inside a step's moves the picture from before them stays, marked as going on.
  machine.video.panning().EndStep(1, 0, 40 * kMillisecond);
  publisher.Update(machine);
  EXPECT_EQ(Taken(), 5);
  const std::uint64_t before = last.serial;
  machine.video.panning().BeginStep(1);
  machine.video.SetPixel(2, 2, 15);
  publisher.Update(machine);
  EXPECT_EQ(Taken(), 6);
  EXPECT_EQ(last.serial, before);
  EXPECT_TRUE(last.step_under_way);
  machine.video.panning().EndStep(1, 40 * kMillisecond, 40 * kMillisecond);
  publisher.Update(machine);
  EXPECT_EQ(Taken(), 7);
  EXPECT_FALSE(last.step_under_way);
  EXPECT_EQ(last.panning.steps, 2u);
}

}  // namespace
}  // namespace marquee
