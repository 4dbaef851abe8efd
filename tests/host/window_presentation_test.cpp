// The window's frames from the program's snapshots: what goes to the presenter, when a
// frame is wanted at all, and where the scrolling text stands.
#include "host/snapshot/snapshot_keeper.h"
#include "host/present/window_presentation.h"

#include <gtest/gtest.h>

#include "host/bridge/screen_exchange.h"
#include "machine/machine.h"
#include "support/recording_presenter.h"

namespace marquee {
namespace {

using testing::RecordingPresenter;

constexpr Nanos kHorizon = 50 * kMillisecond;

// A step of one row up at `began`, the next due `step_time` later.
void Step(Machine& machine, Nanos began, Nanos step_time) {
  machine.video.panning().BeginStep(1);
  for (int x = 0; x < 320; ++x) machine.video.SetPixel(x, 100, (x / 8) % 16);
  machine.video.panning().EndStep(1, began, step_time);
}

class WindowPresentationTest : public ::testing::Test {
 protected:
  void Snap() { TakeSnapshot(machine, screen); }
  // The display's text area scrolling, one step made at 0 and the next due at 40 ms,
  // presented on a window of 960 lines (4.8 of them a row).
  void ScrollingSnapshot() {
    presenter.lines = 960;
    machine.video.SetMode(mode::kEga16Color);
    machine.video.panning().SetArea(8, 192);
    Step(machine, 0, 40 * kMillisecond);
    Snap();
  }

  Machine machine{MachineConfig{}};
  ScreenSnapshot screen;
  RecordingPresenter presenter;
};

TEST_F(WindowPresentationTest, PlainFramesGoOutWholeFirstThenOnlyTheRowsThatChanged) {
  WindowPresentation window(presenter, screen, false);
  machine.video.SetMode(mode::kEga16Color);
  Snap();
  EXPECT_TRUE(window.FrameWanted(0));
  EXPECT_TRUE(window.PresentFrame(0));
  ASSERT_EQ(presenter.uploads.size(), 1u);
  EXPECT_EQ(presenter.uploads[0], std::make_pair(0, 200));
  // Nothing new: no frame is wanted, and no wake-up is foreseen before the horizon.
  EXPECT_FALSE(window.FrameWanted(kSecond));
  EXPECT_EQ(window.NextChange(kSecond, kHorizon), kSecond + kHorizon);

  machine.video.SetPixel(10, 50, 15);
  Snap();
  EXPECT_TRUE(window.FrameWanted(kSecond));
  EXPECT_TRUE(window.PresentFrame(kSecond));
  ASSERT_EQ(presenter.uploads.size(), 2u);
  EXPECT_EQ(presenter.uploads[1], std::make_pair(50, 51));
  EXPECT_EQ(presenter.shown.pixels, screen.on.pixels);

  // A snapshot that shows the same (the program only waited) changes no pixel: nothing
  // goes out and nothing is presented.
  Snap();
  EXPECT_FALSE(window.PresentFrame(2 * kSecond));
  EXPECT_EQ(presenter.uploads.size(), 2u);
  EXPECT_EQ(presenter.presents, 2);

  // An output that lost its picture gets the next one whole, and so does a presenter
  // that asks for it (the reading aids, turned on).
  window.OutputLost();
  EXPECT_TRUE(window.FrameWanted(3 * kSecond));
  EXPECT_TRUE(window.PresentFrame(3 * kSecond));
  EXPECT_EQ(presenter.uploads.back(), std::make_pair(0, 200));
  presenter.wants_whole = true;
  EXPECT_TRUE(window.FrameWanted(4 * kSecond));
  window.PresentFrame(4 * kSecond);
  EXPECT_EQ(presenter.uploads.size(), 4u);
  EXPECT_EQ(presenter.uploads.back(), std::make_pair(0, 200));
}

TEST_F(WindowPresentationTest, TextBlinksByTheFramesTime) {
  WindowPresentation window(presenter, screen, false);
  machine.video.SetCursorPosition(5, 5);
  Snap();
  Nanos t = 0;
  while (!BlinkPhaseOn(t)) t += kMillisecond;
  window.PresentFrame(t);
  EXPECT_FALSE(window.FrameWanted(t));
  const Nanos off = window.NextChange(t, kSecond);
  ASSERT_LT(off, t + kSecond);
  EXPECT_FALSE(BlinkPhaseOn(off));
  EXPECT_TRUE(BlinkPhaseOn(off - kMillisecond));
  EXPECT_TRUE(window.FrameWanted(off));
  window.PresentFrame(off);
  // The cursor went out: only its cell's rows.
  EXPECT_GE(presenter.uploads.back().first, 5 * 16);
  EXPECT_LE(presenter.uploads.back().second, 6 * 16);
  EXPECT_EQ(presenter.shown.pixels, screen.off.pixels);

  // The graphics modes do not blink.
  machine.video.SetMode(mode::kEga16Color);
  Snap();
  window.PresentFrame(off);
  EXPECT_EQ(window.NextChange(off, kSecond), off + kSecond);
}

TEST_F(WindowPresentationTest, TheScrollingAreaMovesBetweenStepsAndStandsStillWhereMemoryIs) {
  WindowPresentation window(presenter, screen, false);
  ScrollingSnapshot();

  // The step is spread over the time to the next: the area moves at every refresh.
  EXPECT_TRUE(window.PresentFrame(0));
  EXPECT_EQ(presenter.shown.height, 960);
  const Nanos half = 20 * kMillisecond;
  EXPECT_EQ(window.NextChange(kMillisecond, kHorizon), kMillisecond);
  EXPECT_TRUE(window.FrameWanted(half));
  EXPECT_TRUE(window.PresentFrame(half));
  // Where the next step was due the area stands where memory is, and stays there: no
  // frame is wanted and no wake-up foreseen until the program steps again (no overshoot).
  const Nanos done = 40 * kMillisecond;
  EXPECT_TRUE(window.PresentFrame(done));
  const Picture at_rest = presenter.shown;
  for (Nanos t : {done + kMillisecond, done + 100 * kMillisecond, done + 10 * kSecond}) {
    EXPECT_FALSE(window.FrameWanted(t)) << t;
  }
  EXPECT_EQ(window.NextChange(done + kMillisecond, kHorizon), done + kMillisecond + kHorizon);

  // Standing still, the frame is video memory as it is, scaled.
  FrameComposer exact(PresentationOptions{320, 960, true, {}});
  Picture memory;
  exact.Compose(screen, done, memory);
  EXPECT_EQ(at_rest.pixels, memory.pixels);
}

// The window hands the composer the snapshot before (kept by the exchange, never copied);
// its frames are the ones the composer makes keeping a copy itself.
TEST_F(WindowPresentationTest, TheSnapshotBeforeKeptByTheWindowGivesTheComposersOwnFrames) {
  machine.video.SetMode(mode::kEga16Color);
  machine.video.panning().SetArea(8, 192);
  FrameComposer own(PresentationOptions{320, 960, false, {}});
  FrameComposer handed(PresentationOptions{320, 960, false, {}});
  ScreenExchange exchange;
  ScreenSnapshot newest;
  ScreenSnapshot before;
  ScreenSnapshot snapshot;
  Picture a;
  Picture b;
  // Rows that differ, so that a row from the wrong snapshot shows.
  for (int y = 8; y < 192; ++y) {
    for (int x = 0; x < 320; x += 8) machine.video.SetPixel(x, y, (y + x / 8) % 16);
  }
  const Nanos step = 40 * kMillisecond;
  for (int i = 0; i < 12; ++i) {
    // A step up that moves memory as the display does: the rows go up by one and a new
    // row comes in at the bottom, drawn after the step (a second snapshot, same step).
    machine.video.panning().BeginStep(1);
    for (int y = 8; y < 191; ++y) {
      for (int x = 0; x < 320; x += 8) machine.video.SetPixel(x, y, machine.video.Pixel(x, y + 1));
    }
    machine.video.panning().EndStep(1, i * step, step);
    // The window takes the first at every other step, and only the second otherwise.
    TakeSnapshot(machine, snapshot);
    exchange.Publish(snapshot);
    if (i % 2 == 0) {
      ASSERT_TRUE(exchange.TakeNewest(newest, &before));
      own.Compose(newest, i * step, a);
      handed.Compose(newest, before, i * step, b);
      ASSERT_EQ(a.pixels, b.pixels) << "step " << i;
    }
    for (int x = 0; x < 320; x += 8) machine.video.SetPixel(x, 190, (i + x / 8) % 16);
    TakeSnapshot(machine, snapshot);
    exchange.Publish(snapshot);
    ASSERT_TRUE(exchange.TakeNewest(newest, &before));
    for (const Nanos t : {i * step + step / 4, i * step + step / 2, i * step + 3 * step / 4}) {
      own.Compose(newest, t, a);
      handed.Compose(newest, before, t, b);
      ASSERT_EQ(a.pixels, b.pixels) << "step " << i << " at " << t;
    }
  }
  EXPECT_EQ(before.panning.steps, 11u) << "the last snapshot of the step before";
}

TEST_F(WindowPresentationTest, ExactFramesShowMemoryAsItIsEvenWhileItScrolls) {
  WindowPresentation window(presenter, screen, true);
  ScrollingSnapshot();
  EXPECT_TRUE(window.PresentFrame(0));
  EXPECT_EQ(presenter.shown.pixels, screen.on.pixels);  // the picture itself, unscaled
  EXPECT_FALSE(window.FrameWanted(20 * kMillisecond));
}

}  // namespace
}  // namespace marquee
