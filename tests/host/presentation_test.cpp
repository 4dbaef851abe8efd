// The composition of presented frames: where the text area stands between two steps,
// that it never runs ahead of video memory, that it moves rigidly, and that it is video
// memory itself when nothing moves.
#include "host/present/frame_composer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace marquee {
namespace {

constexpr Nanos kStep = 40 * kMillisecond;

// A 320 x 200 picture whose every row has its own colour: content row c (memory row
// c - position) shows colour 1000 + c, margins 0.
ScreenSnapshot Snapshot(std::int64_t position, int last_rows, std::uint64_t steps, Nanos last_step,
                        std::uint64_t serial, int first_row = 1, int end_row = 198) {
  ScreenSnapshot s;
  s.on.width = 320;
  s.on.height = 200;
  s.on.pixels.assign(320 * 200, 0);
  for (int y = first_row; y < end_row; ++y) {
    for (int x = 0; x < 320; ++x) {
      s.on.pixels[static_cast<std::size_t>(y * 320 + x)] = static_cast<std::uint32_t>(1000 + y + position);
    }
  }
  s.panning.first_row = first_row;
  s.panning.end_row = end_row;
  s.panning.run = 1;
  s.panning.steps = steps;
  s.panning.position = position;
  s.panning.last_rows = last_rows;
  s.panning.last_step = last_step;
  s.panning.step_time = kStep;
  s.serial = serial;
  return s;
}

// The colour down the first column of a frame.
std::vector<std::uint32_t> Column(const Picture& frame) {
  std::vector<std::uint32_t> c;
  for (int y = 0; y < frame.height; ++y) c.push_back(frame.pixels[static_cast<std::size_t>(y * frame.width)]);
  return c;
}

TEST(AreaPosition, TheLastStepIsSpreadOverTheTimeUntilTheNextAndNeverOvershoots) {
  struct Case {
    int last_rows;
    Nanos since_step;
    double expected;  // relative to the register's position
  };
  const Case cases[] = {
      {1, 0, -1.0},           {1, kStep / 4, -0.75},   {1, kStep / 2, -0.5},
      {1, kStep, 0.0},        {1, 10 * kStep, 0.0},     {1, -kStep, -1.0},
      {2, kStep / 2, -1.0},   {-1, kStep / 4, 0.75},    {-2, 0, 2.0},
      {-2, 3 * kStep, 0.0},
  };
  for (const Case& c : cases) {
    const ScreenSnapshot s = Snapshot(50, c.last_rows, 7, kSecond, 1);
    EXPECT_DOUBLE_EQ(AreaPosition(s.panning, kSecond + c.since_step), 50 + c.expected)
        << "rows " << c.last_rows << ", " << c.since_step << " ns after the step";
  }
  // Before the first step, and without an area, the area is where memory has it.
  ScreenSnapshot filled = Snapshot(0, 0, 0, 0, 1);
  EXPECT_EQ(AreaLag(filled.panning, kSecond), 0.0);
  EXPECT_EQ(AreaLag(PanningState{}, kSecond), 0.0);
}

TEST(FrameComposer, AStillAreaIsVideoMemoryAtWholeScales) {
  for (const int height : {200, 400, 1000}) {
    SCOPED_TRACE(height);
    const int width = height * 4 / 3;
    FrameComposer smooth({width, height, false});
    FrameComposer exact({width, height, true});
    Picture a, b;
    // Long after its last step, and before any step at all.
    for (const ScreenSnapshot& s : {Snapshot(37, 1, 37, 0, 1), Snapshot(0, 0, 0, 0, 2)}) {
      smooth.Compose(s, 5 * kSecond, a);
      exact.Compose(s, 5 * kSecond, b);
      EXPECT_EQ(a.pixels, b.pixels);
    }
  }
}

TEST(FrameComposer, AtAStepTheFrameIsTheOneBeforeItAndThenMovesRigidly) {
  for (const int rows : {1, 2, -1, -2}) {
    SCOPED_TRACE(rows);
    FrameComposer composer({400, 1000, false});
    const ScreenSnapshot before = Snapshot(100, rows, 10, 0, 1);
    const ScreenSnapshot after = Snapshot(100 + rows, rows, 11, kStep, 2);
    Picture still, at_step, mid_step;
    composer.Compose(before, kStep - 1, still);  // its own step all but done
    composer.Compose(before, kStep, still);
    composer.Compose(after, kStep, at_step);
    // The rows the step pushed out of the area come from the snapshot before.
    EXPECT_EQ(Column(at_step), Column(still));
    // Half-way through the step every area row has moved by the same distance: 5 frame
    // rows a source row, so rows * 2.5, as whole frame rows.
    composer.Compose(after, kStep + kStep / 2, mid_step);
    const int moved = static_cast<int>(std::round((100 + rows / 2.0) * 5)) - 500;
    const auto a = Column(still);
    const auto m = Column(mid_step);
    for (int y = 10; y < 980; ++y) {
      const int from = y + moved;
      ASSERT_EQ(m[static_cast<std::size_t>(y)], a[static_cast<std::size_t>(from)]) << "frame row " << y;
    }
    EXPECT_EQ(composer.shown_position(), std::round((100 + rows / 2.0) * 5));
  }
}

TEST(FrameComposer, ExactFramesAreTheScaledPictureWhateverTheRegisterSays) {
  FrameComposer composer({640, 480, true});
  const ScreenSnapshot s = Snapshot(12, 1, 12, 0, 1);
  Picture frame;
  composer.Compose(s, kStep / 2, frame);
  for (int y = 0; y < 480; ++y) {
    const int source = (2 * y + 1) * 200 / (2 * 480);
    ASSERT_EQ(frame.pixels[static_cast<std::size_t>(y * 640)], s.on.pixels[static_cast<std::size_t>(source * 320)]);
  }
}

}  // namespace
}  // namespace marquee
