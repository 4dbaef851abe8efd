#include "host/screen_frames.h"

#include <gtest/gtest.h>

namespace marquee {
namespace {

class ScreenFramesTest : public ::testing::Test {
 protected:
  void SetUp() override { machine.video.SetMode(mode::kColorText); }
  void PutChar(int row, int col, char ch) {
    machine.memory.Store(Memory::kColorSegment, static_cast<std::uint16_t>(2 * (row * 80 + col)),
                         static_cast<std::uint8_t>(ch));
  }

  Machine machine{MachineConfig{}};
  ScreenFrames frames;
};

TEST_F(ScreenFramesTest, TheFirstFrameIsWhollyNew) {
  EXPECT_TRUE(frames.MayHaveChanged(machine, true));
  const auto frame = frames.Take(machine, true);
  ASSERT_NE(frame.picture, nullptr);
  EXPECT_EQ(frame.picture->width, 640);
  EXPECT_EQ(frame.first_row, 0);
  EXPECT_EQ(frame.end_row, 400);
  EXPECT_FALSE(frames.MayHaveChanged(machine, true));
}

TEST_F(ScreenFramesTest, AStoreChangesOnlyTheRowsOfItsCell) {
  frames.Take(machine, true);
  PutChar(3, 10, 'X');
  ASSERT_TRUE(frames.MayHaveChanged(machine, true));
  const auto frame = frames.Take(machine, true);
  EXPECT_GE(frame.first_row, 3 * 16);
  EXPECT_LE(frame.end_row, 4 * 16);
  EXPECT_TRUE(frame.Changed());
  // A store of what was already there changes no pixel.
  PutChar(3, 10, 'X');
  EXPECT_TRUE(frames.MayHaveChanged(machine, true));
  EXPECT_FALSE(frames.Take(machine, true).Changed());
}

TEST_F(ScreenFramesTest, CursorAndPaletteChangesAreSeenWithoutAStore) {
  frames.Take(machine, true);
  machine.video.SetCursorPosition(10, 20);
  ASSERT_TRUE(frames.MayHaveChanged(machine, true));
  const auto moved = frames.Take(machine, true);
  EXPECT_TRUE(moved.Changed());
  EXPECT_LT(moved.first_row, 11 * 16);
  EXPECT_GE(moved.end_row, 10 * 16);

  PutChar(0, 0, 'A');
  frames.Take(machine, true);
  machine.video.SetPaletteEntry(7, 4);  // the blank cells' grey turns red
  ASSERT_TRUE(frames.MayHaveChanged(machine, true));
  EXPECT_TRUE(frames.Take(machine, true).Changed());
}

TEST_F(ScreenFramesTest, TheBlinkPhaseMattersInTextModeOnly) {
  machine.video.SetCursorPosition(5, 5);
  frames.Take(machine, true);
  EXPECT_TRUE(frames.MayHaveChanged(machine, false));
  const auto off = frames.Take(machine, false);
  EXPECT_TRUE(off.Changed());  // the cursor went out
  EXPECT_GE(off.first_row, 5 * 16);
  EXPECT_LE(off.end_row, 6 * 16);
  EXPECT_TRUE(frames.Take(machine, true).Changed());  // and came back

  machine.video.SetMode(mode::kEga16Color);
  frames.Take(machine, true);
  EXPECT_FALSE(frames.MayHaveChanged(machine, false));
}

TEST_F(ScreenFramesTest, AModeChangeAndForgettingGiveAWholeFrame) {
  frames.Take(machine, true);
  machine.video.SetMode(mode::kEga16Color);
  const auto graphics = frames.Take(machine, true);
  EXPECT_EQ(graphics.picture->width, 320);
  EXPECT_EQ(graphics.first_row, 0);
  EXPECT_EQ(graphics.end_row, 200);
  EXPECT_FALSE(frames.MayHaveChanged(machine, true));
  frames.Forget();
  EXPECT_TRUE(frames.MayHaveChanged(machine, true));
  EXPECT_EQ(frames.Take(machine, true).end_row, 200);
}

}  // namespace
}  // namespace marquee
