// An output's frames from the program's snapshots: what goes to the backend, when a frame
// is wanted at all, where the scrolling text stands, and how overlays are drawn over the
// frames and handed on by their rows.
#include "host/present/output.h"

#include <gtest/gtest.h>

#include <memory>

#include "host/bridge/screen_exchange.h"
#include "host/snapshot/snapshot_keeper.h"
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

// An overlay for the tests: a band of rows in one colour, on or off, that asks for a
// redraw when told to and counts what is done with it.
class Band : public Overlay {
 public:
  explicit Band(RowSpan rows, std::uint32_t colour = 0xFF00FF) : rows_(rows), colour_(colour) {}

  bool Active(const ScreenSnapshot&) const override { return on; }
  int LeastWidth() const override { return least_width; }
  bool NeedsRedraw(const ScreenSnapshot&, Nanos) const override { return redraw; }
  Picture& Apply(Picture& frame, RowSet& changed, const ScreenSnapshot&, Nanos) override {
    if (redraw) changed.Add(rows_);
    redraw = false;
    ++applied;
    const auto width = static_cast<std::ptrdiff_t>(frame.width);
    under_.assign(frame.pixels.begin() + rows_.first * width, frame.pixels.begin() + rows_.end * width);
    std::fill(frame.pixels.begin() + rows_.first * width, frame.pixels.begin() + rows_.end * width, colour_);
    return frame;
  }
  void Restore(Picture& frame) override {
    std::copy(under_.begin(), under_.end(), frame.pixels.begin() + rows_.first * frame.width);
    ++restored;
  }
  void Forget() override { ++forgotten; }

  bool on = false;
  bool redraw = false;
  int least_width = 0;
  int applied = 0;
  int restored = 0;
  int forgotten = 0;

 private:
  RowSpan rows_;
  std::uint32_t colour_;
  std::vector<std::uint32_t> under_;
};

TEST(RowSet, SpansThatOverlapOrTouchMergeAndTheRestStayInOrder) {
  struct Case {
    std::vector<RowSpan> added;
    std::vector<RowSpan> spans;
  };
  const Case cases[] = {
      {{}, {}},
      {{{5, 5}, {7, 3}}, {}},
      {{{10, 20}, {0, 5}, {30, 40}}, {{0, 5}, {10, 20}, {30, 40}}},
      {{{10, 20}, {20, 25}}, {{10, 25}}},
      {{{10, 20}, {5, 10}}, {{5, 20}}},
      {{{0, 5}, {10, 15}, {20, 25}, {3, 22}}, {{0, 25}}},
      {{{0, 5}, {10, 15}, {20, 25}, {12, 13}}, {{0, 5}, {10, 15}, {20, 25}}},
      {{{20, 25}, {0, 5}, {6, 19}}, {{0, 5}, {6, 19}, {20, 25}}},
  };
  for (const Case& c : cases) {
    RowSet rows;
    for (const RowSpan& span : c.added) rows.Add(span);
    EXPECT_EQ(rows.spans(), c.spans) << "after " << c.added.size() << " spans";
  }
  RowSet rows(RowSpan{0, 5});
  rows.Add(RowSpan{10, 15});
  EXPECT_EQ(rows.UpsideDown(20).spans(), (std::vector<RowSpan>{{5, 10}, {15, 20}}));
}

class OutputTest : public ::testing::Test {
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

  // The frame for `t` to the output, from the snapshot (with `before` as the one before).
  bool Present(Output& output, Nanos t) { return output.PresentFrame(screen, before, t); }
  bool Wanted(Output& output, Nanos t) { return output.FrameWanted(screen, t); }

  Machine machine{MachineConfig{}};
  ScreenSnapshot screen;
  ScreenSnapshot before;
  RecordingPresenter presenter;
};

TEST_F(OutputTest, PlainFramesGoOutWholeFirstThenOnlyTheRowsThatChanged) {
  Output window(presenter, false);
  machine.video.SetMode(mode::kEga16Color);
  Snap();
  EXPECT_TRUE(Wanted(window, 0));
  EXPECT_TRUE(Present(window, 0));
  ASSERT_EQ(presenter.uploads.size(), 1u);
  EXPECT_EQ(presenter.uploads[0], std::make_pair(0, 200));
  // Nothing new: no frame is wanted, and no wake-up is foreseen before the horizon.
  EXPECT_FALSE(Wanted(window, kSecond));
  EXPECT_EQ(window.NextChange(screen, kSecond, kHorizon), kSecond + kHorizon);

  machine.video.SetPixel(10, 50, 15);
  Snap();
  EXPECT_TRUE(Wanted(window, kSecond));
  EXPECT_TRUE(Present(window, kSecond));
  ASSERT_EQ(presenter.uploads.size(), 2u);
  EXPECT_EQ(presenter.uploads[1], std::make_pair(50, 51));
  EXPECT_EQ(presenter.shown.pixels, screen.on.pixels);

  // A snapshot that shows the same (the program only waited) changes no pixel: nothing
  // goes out and nothing is presented.
  Snap();
  EXPECT_FALSE(Present(window, 2 * kSecond));
  EXPECT_EQ(presenter.uploads.size(), 2u);
  EXPECT_EQ(presenter.presents, 2);

  // An output whose backend lost its picture sends the next one whole, and so does one
  // whose overlays come or go (the reading aids turned on).
  window.Lost();
  EXPECT_EQ(presenter.losses, 1);
  EXPECT_TRUE(Wanted(window, 3 * kSecond));
  EXPECT_TRUE(Present(window, 3 * kSecond));
  EXPECT_EQ(presenter.uploads.back(), std::make_pair(0, 200));
  auto owned = std::make_unique<Band>(RowSpan{20, 30});
  Band& band = *owned;
  window.AddOverlay(std::move(owned));
  band.on = true;
  EXPECT_TRUE(Wanted(window, 4 * kSecond));
  Present(window, 4 * kSecond);
  EXPECT_EQ(presenter.uploads.size(), 4u);
  EXPECT_EQ(presenter.uploads.back(), std::make_pair(0, 200));
  band.on = false;
  EXPECT_TRUE(Wanted(window, 5 * kSecond));
  Present(window, 5 * kSecond);
  EXPECT_EQ(presenter.uploads.back(), std::make_pair(0, 200));
  EXPECT_EQ(presenter.shown.pixels, screen.on.pixels);
  // A window uncovered is shown again, with nothing new uploaded.
  window.Repaint();
  EXPECT_TRUE(Wanted(window, 6 * kSecond));
  EXPECT_TRUE(Present(window, 6 * kSecond));
  EXPECT_EQ(presenter.uploads.size(), 5u);
}

TEST_F(OutputTest, TextBlinksByTheFramesTime) {
  Output window(presenter, false);
  machine.video.SetCursorPosition(5, 5);
  Snap();
  Nanos t = 0;
  while (!BlinkPhaseOn(t)) t += kMillisecond;
  Present(window, t);
  EXPECT_FALSE(Wanted(window, t));
  const Nanos off = window.NextChange(screen, t, kSecond);
  ASSERT_LT(off, t + kSecond);
  EXPECT_FALSE(BlinkPhaseOn(off));
  EXPECT_TRUE(BlinkPhaseOn(off - kMillisecond));
  EXPECT_TRUE(Wanted(window, off));
  Present(window, off);
  // The cursor went out: only its cell's rows.
  EXPECT_GE(presenter.uploads.back().first, 5 * 16);
  EXPECT_LE(presenter.uploads.back().second, 6 * 16);
  EXPECT_EQ(presenter.shown.pixels, screen.off.pixels);

  // The graphics modes do not blink.
  machine.video.SetMode(mode::kEga16Color);
  Snap();
  Present(window, off);
  EXPECT_EQ(window.NextChange(screen, off, kSecond), off + kSecond);
}

TEST_F(OutputTest, TheScrollingAreaMovesBetweenStepsAndStandsStillWhereMemoryIs) {
  Output window(presenter, false);
  ScrollingSnapshot();

  // The step is spread over the time to the next: the area moves at every refresh.
  EXPECT_TRUE(Present(window, 0));
  EXPECT_EQ(presenter.shown.height, 960);
  const Nanos half = 20 * kMillisecond;
  EXPECT_EQ(window.NextChange(screen, kMillisecond, kHorizon), kMillisecond);
  EXPECT_TRUE(Wanted(window, half));
  EXPECT_TRUE(Present(window, half));
  // Where the next step was due the area stands where memory is, and stays there: no
  // frame is wanted and no wake-up foreseen until the program steps again (no overshoot).
  const Nanos done = 40 * kMillisecond;
  EXPECT_TRUE(Present(window, done));
  const Picture at_rest = presenter.shown;
  for (Nanos t : {done + kMillisecond, done + 100 * kMillisecond, done + 10 * kSecond}) {
    EXPECT_FALSE(Wanted(window, t)) << t;
  }
  EXPECT_EQ(window.NextChange(screen, done + kMillisecond, kHorizon), done + kMillisecond + kHorizon);

  // Standing still, the frame is video memory as it is, scaled.
  FrameComposer exact(PresentationOptions{320, 960, true});
  Picture memory;
  exact.Compose(screen, done, memory);
  EXPECT_EQ(at_rest.pixels, memory.pixels);
}

// The window hands the composer the snapshot before (kept by the exchange, never copied);
// its frames are the ones the composer makes keeping a copy itself.
TEST_F(OutputTest, TheSnapshotBeforeKeptByTheWindowGivesTheComposersOwnFrames) {
  machine.video.SetMode(mode::kEga16Color);
  machine.video.panning().SetArea(8, 192);
  FrameComposer own(PresentationOptions{320, 960, false});
  FrameComposer handed(PresentationOptions{320, 960, false});
  ScreenExchange exchange;
  ScreenSnapshot newest;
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

TEST_F(OutputTest, ExactFramesShowMemoryAsItIsEvenWhileItScrolls) {
  Output window(presenter, true);
  ScrollingSnapshot();
  EXPECT_TRUE(Present(window, 0));
  EXPECT_EQ(presenter.shown.pixels, screen.on.pixels);  // the picture itself, unscaled
  EXPECT_FALSE(Wanted(window, 20 * kMillisecond));
}

// An overlay is drawn over every frame handed on, but only the rows that changed go out,
// with its own only when it needs a redraw; what it covered stays as it was in the
// output's own frame, so that it can go again at any time.
TEST_F(OutputTest, AnOverlaysRowsGoOutOnlyWhenItIsRedrawnAndItLeavesThePictureAsItWas) {
  Output window(presenter, false);
  auto owned = std::make_unique<Band>(RowSpan{20, 30});
  Band& band = *owned;
  window.AddOverlay(std::move(owned));
  band.on = true;
  machine.video.SetMode(mode::kEga16Color);
  Snap();
  EXPECT_TRUE(Present(window, 0));
  ASSERT_EQ(presenter.shown.width, 320);
  EXPECT_EQ(presenter.shown.pixels[25 * 320 + 5], 0xFF00FFu);

  struct Step {
    const char* what;
    int pixel_row;  // a pixel of this row changes; -1: none
    bool redraw;
    RowSet uploaded;  // nothing, and no present, when empty
  };
  const Step steps[] = {
      {"a row below the band", 50, false, RowSet(RowSpan{50, 51})},
      {"a row under the band: drawn over again", 25, false, RowSet(RowSpan{25, 26})},
      {"nothing", -1, false, RowSet()},
      {"the band alone", -1, true, RowSet(RowSpan{20, 30})},
      {"a row and the band", 100, true, [] {
         RowSet rows(RowSpan{20, 30});
         rows.Add(RowSpan{100, 101});
         return rows;
       }()},
  };
  Nanos t = kSecond;
  int colour = 1;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.pixel_row >= 0) {
      machine.video.SetPixel(7, step.pixel_row, ++colour % 16);
      Snap();
    }
    band.redraw = step.redraw;
    EXPECT_EQ(Wanted(window, t), !step.uploaded.empty());
    const std::size_t from = presenter.uploads.size();
    const int presents = presenter.presents;
    EXPECT_EQ(Present(window, t), !step.uploaded.empty());
    EXPECT_EQ(presenter.UploadedSince(from), step.uploaded);
    EXPECT_EQ(presenter.presents, presents + (step.uploaded.empty() ? 0 : 1));
    EXPECT_EQ(band.applied, band.restored);
    t += kSecond;
  }
  // The band over the picture as it is now, and nothing else changed.
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const std::size_t at = static_cast<std::size_t>(y * 320 + x);
      ASSERT_EQ(presenter.shown.pixels[at], y >= 20 && y < 30 ? 0xFF00FFu : screen.on.pixels[at])
          << x << "," << y;
    }
  }
  // Off: the picture whole, without the band, as the output kept it.
  band.on = false;
  EXPECT_TRUE(Present(window, t));
  EXPECT_EQ(presenter.uploads.back(), std::make_pair(0, 200));
  EXPECT_EQ(presenter.shown.pixels, screen.on.pixels);
}

// A picture narrower than an overlay needs is widened by a whole factor, and still goes
// out by its rows; a composed frame is made at the output's own width instead.
TEST_F(OutputTest, AnOverlayThatNeedsWidthGetsTheFrameWidenedOrComposedAtTheOutputsWidth) {
  Output window(presenter, false);
  auto owned = std::make_unique<Band>(RowSpan{0, 4});
  Band& band = *owned;
  band.least_width = 640;
  window.AddOverlay(std::move(owned));
  band.on = true;
  machine.video.SetMode(mode::kEga16Color);
  Snap();
  Present(window, 0);
  ASSERT_EQ(presenter.shown.width, 640);
  ASSERT_EQ(presenter.shown.height, 400);
  machine.video.SetPixel(10, 50, 14);
  Snap();
  Present(window, kSecond);
  EXPECT_EQ(presenter.uploads.back(), std::make_pair(100, 102));
  for (int y = 4; y < 400; ++y) {
    for (int x = 0; x < 640; ++x) {
      ASSERT_EQ(presenter.shown.pixels[static_cast<std::size_t>(y * 640 + x)],
                screen.on.pixels[static_cast<std::size_t>((y / 2) * 320 + x / 2)])
          << x << "," << y;
    }
  }

  // While the text scrolls: frames composed at the output's lines and the 4:3 width.
  ScrollingSnapshot();
  EXPECT_TRUE(Present(window, 10 * kMillisecond));
  ASSERT_EQ(presenter.shown.width, 1280);
  ASSERT_EQ(presenter.shown.height, 960);
  FrameComposer composer(PresentationOptions{1280, 960, false});
  Picture frame;
  composer.Compose(screen, before, 10 * kMillisecond, frame);
  std::fill(frame.pixels.begin(), frame.pixels.begin() + 4 * 1280, 0xFF00FFu);
  EXPECT_EQ(presenter.shown.pixels, frame.pixels);
  // Without it they are composed at the picture's width, which the backend widens.
  band.on = false;
  Present(window, 20 * kMillisecond);
  EXPECT_EQ(presenter.shown.width, 320);
}

}  // namespace
}  // namespace marquee

namespace marquee {
namespace {

// A band over the left part of its rows alone, which says so (Overlay::RowsDrawn).
class RowBand : public Band {
 public:
  explicit RowBand(RowSpan rows) : Band(rows), rows_(rows) {}
  std::optional<RowSet> RowsDrawn(int, int) const override { return RowSet(rows_); }
  Picture& Apply(Picture& frame, RowSet& changed, const ScreenSnapshot& screen, Nanos t) override {
    kept_.assign(frame.pixels.begin() + rows_.first * frame.width,
                 frame.pixels.begin() + rows_.end * frame.width);
    Picture& out = Band::Apply(frame, changed, screen, t);
    // The band covers the first 100 pixels of its rows; the rest stays the frame's.
    for (int y = rows_.first; y < rows_.end; ++y) {
      std::copy(kept_.begin() + (y - rows_.first) * frame.width + 100,
                kept_.begin() + (y - rows_.first + 1) * frame.width,
                frame.pixels.begin() + y * frame.width + 100);
    }
    return out;
  }

 private:
  RowSpan rows_;
  std::vector<std::uint32_t> kept_;
};

// A backend that takes rows over the frame it scales, at its 1280 x 960.
class RowsOverPresenter : public RecordingPresenter {
 public:
  bool TakesRowsOver(int width, int height) const override {
    return takes && width == 1280 && height == lines;
  }
  void UploadOver(const Picture& picture, const RowSet& rows) override {
    over = picture;
    over_rows = rows;
    ++overs;
  }
  bool takes = true;
  Picture over;
  RowSet over_rows;
  int overs = 0;
};

class RowsOverTest : public OutputTest {
 protected:
  RowsOverPresenter backend;
};

TEST_F(RowsOverTest, AnOverlayOfRowsAloneGoesOverTheFrameTheBackendScales) {
  Output window(backend, false);
  auto owned = std::make_unique<RowBand>(RowSpan{300, 340});
  RowBand& band = *owned;
  band.least_width = 640;
  window.AddOverlay(std::move(owned));
  band.on = true;
  backend.lines = 960;
  machine.video.SetMode(mode::kEga16Color);
  machine.video.panning().SetArea(8, 192);
  for (int y = 8; y < 192; ++y) machine.video.SetPixel(y, y, y % 16);
  Step(machine, 0, 40 * kMillisecond);
  Snap();

  // The frame as without the band, at the picture's width; the band's rows over it at
  // the output's size, as the whole frame at that size would have them.
  ASSERT_TRUE(Present(window, 10 * kMillisecond));
  FrameComposer narrow(PresentationOptions{320, 960, false});
  Picture frame;
  narrow.Compose(screen, before, 10 * kMillisecond, frame);
  EXPECT_EQ(backend.shown.width, 320);
  EXPECT_EQ(backend.shown.pixels, frame.pixels);
  EXPECT_EQ(backend.over_rows, RowSet(RowSpan{300, 340}));
  FrameComposer wide(PresentationOptions{1280, 960, false});
  wide.Compose(screen, before, 10 * kMillisecond, frame);
  ASSERT_EQ(backend.over.width, 1280);
  for (int y = 300; y < 340; ++y) {
    for (int x = 0; x < 1280; ++x) {
      const std::size_t at = static_cast<std::size_t>(y * 1280 + x);
      ASSERT_EQ(backend.over.pixels[at], x < 100 ? 0xFF00FFu : frame.pixels[at]) << x << "," << y;
    }
  }
  EXPECT_EQ(band.applied, band.restored);

  // A backend that cannot take them gets the whole frame at its size, as ever.
  backend.takes = false;
  const int overs = backend.overs;
  ASSERT_TRUE(Present(window, 20 * kMillisecond));
  EXPECT_EQ(backend.shown.width, 1280);
  EXPECT_EQ(backend.overs, overs);
}

TEST_F(RowsOverTest, AnOverlayThatMayChangeAnyRowGetsTheWholeFrame) {
  Output window(backend, false);
  auto owned = std::make_unique<Band>(RowSpan{300, 340});  // says nothing of its rows
  Band& band = *owned;
  band.least_width = 640;
  window.AddOverlay(std::move(owned));
  band.on = true;
  backend.lines = 960;
  ScrollingSnapshot();
  ASSERT_TRUE(Present(window, 10 * kMillisecond));
  EXPECT_EQ(backend.shown.width, 1280);
  EXPECT_EQ(backend.overs, 0);
}

}  // namespace
}  // namespace marquee
