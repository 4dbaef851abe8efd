// The reading aids over the scrolling display in the window's surface, on SDL's dummy
// video driver: drawn over their rows alone (the frame at the picture's own width, which
// the surface scales as it does without the aids, and the aids' rows at the window's
// size over it), the window shows exactly what it showed when every frame came whole at
// the window's size, frame after frame, and the surface is handed no more than the
// picture and those rows.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "host/overlay/aids_overlay.h"
#include "host/present/output.h"
#include "host/sdl/surface_output.h"
#include "host/snapshot/snapshot_keeper.h"
#include "machine/machine.h"

namespace marquee {
namespace {

// The surface as a backend, told to say whether it takes rows over the picture, counting
// what it is handed.
class Counted : public Presenter {
 public:
  Counted(SDL_Window* window, bool rows_over) : surface_(window), rows_over_(rows_over) {}
  void Upload(const Picture& picture, int first_row, int end_row) override {
    widest = std::max(widest, picture.width);
    surface_.Upload(picture, first_row, end_row);
  }
  bool TakesRowsOver(int width, int height) const override {
    return rows_over_ && surface_.TakesRowsOver(width, height);
  }
  void UploadOver(const Picture& over, const RowSet& rows) override {
    ++overs;
    for (const RowSpan& span : rows.spans()) rows_handed_over += span.end - span.first;
    surface_.UploadOver(over, rows);
  }
  void Present() override { surface_.Present(); }
  bool NeedsPresent() const override { return surface_.NeedsPresent(); }
  Nanos FramePeriod() const override { return surface_.FramePeriod(); }
  int OutputLines() const override { return surface_.OutputLines(); }
  void Repaint() override { surface_.Repaint(); }
  void Lost() override { surface_.Lost(); }
  const char* Name() const override { return "counted"; }

  int widest = 0;
  int overs = 0;
  long rows_handed_over = 0;

 private:
  SurfaceOutput surface_;
  bool rows_over_;
};

class AidsOnSurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // Wider than 4:3 (bars of 80 beside a 640 x 480 box), and 4:3 at 1440 x 1080.
    for (int i = 0; i < 2; ++i) {
      windows[i] = SDL_CreateWindow("test", 0, 0, 800, 480, 0);
      ASSERT_NE(windows[i], nullptr) << SDL_GetError();
    }
  }
  void TearDown() override {
    for (SDL_Window* window : windows) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // The two windows' surfaces are the same, pixel for pixel.
  void ExpectSameWindows(const char* what) {
    SDL_Surface* a = SDL_GetWindowSurface(windows[0]);
    SDL_Surface* b = SDL_GetWindowSurface(windows[1]);
    ASSERT_EQ(a->w, b->w);
    ASSERT_EQ(a->h, b->h);
    for (int y = 0; y < a->h; ++y) {
      const auto* ra = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch);
      const auto* rb = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(b->pixels) + y * b->pitch);
      for (int x = 0; x < a->w; ++x) ASSERT_EQ(ra[x], rb[x]) << what << " at " << x << "," << y;
    }
  }

  void Resize(int w, int h) {
    for (SDL_Window* window : windows) SDL_SetWindowSize(window, w, h);
    SDL_PumpEvents();
  }

  // A step of one row up at `began` (a new row of text drawn at the bottom first), the
  // next due `step_time` later.
  void Step(Nanos began, Nanos step_time) {
    machine.video.panning().BeginStep(1);
    ++steps;
    for (int x = 0; x < 320; ++x) machine.video.SetPixel(x, 190, (x / 8 + steps) % 16);
    machine.video.panning().EndStep(1, began, step_time);
    machine.prompter.StepDone(began, 1, 30, 5000 - steps);
  }

  SDL_Window* windows[2] = {nullptr, nullptr};
  Machine machine{MachineConfig{}};
  ReadingAids aids{true};
  int steps = 0;
};

TEST_F(AidsOnSurfaceTest, RowsOverTheScaledFrameShowWhatTheWholeFrameShowed) {
  Counted whole(windows[0], false);
  Counted rows_over(windows[1], true);
  Output whole_output(whole, false);
  Output rows_output(rows_over, false);
  whole_output.AddOverlay(std::make_unique<AidsOverlay>(aids));
  rows_output.AddOverlay(std::make_unique<AidsOverlay>(aids));

  machine.video.SetMode(mode::kEga16Color);
  machine.video.panning().SetArea(8, 192);
  for (int y = 8; y < 192; ++y) {
    for (int x = 0; x < 320; x += 3) machine.video.SetPixel(x, y, (x + y) % 16);
  }
  machine.prompter.Show(false, 120, 600);
  machine.prompter.Go(0);

  ScreenSnapshot screen;
  ScreenSnapshot before;
  TakeSnapshot(machine, screen);
  constexpr Nanos kFrame = kSecond / 60;
  constexpr Nanos kStepTime = 37 * kMillisecond;
  Nanos next_step = 0;
  int frames = 0;
  // Frames over a few seconds of scrolling; meanwhile the marker moves (its band leaves
  // rows to the picture again), the window grows to 1440 x 1080 and back, the margin
  // under the strip changes, the display
  // pauses (its text standing), the aids go off and on again.
  for (Nanos t = 0; t < 4 * kSecond; t += kFrame, ++frames) {
    if (frames == 40) aids.MoveMarker(-24);
    if (frames == 70) aids.MoveMarker(120);  // the band reaches into the strip
    if (frames == 100) Resize(1440, 1080);
    if (frames == 120) {
      // The picture changes under the strip alone, which covers it whole.
      for (int x = 0; x < 320; ++x) machine.video.SetPixel(x, 198, 5);
    }
    if (frames == 150) Resize(800, 480);
    if (frames == 170) aids.Toggle();
    if (frames == 180) aids.Toggle();
    const bool paused = frames >= 200 && frames < 220;
    machine.prompter.SetPaused(paused);
    if (!paused && t >= next_step) {
      before = screen;
      Step(t, kStepTime);
      next_step = t + kStepTime;
    }
    TakeSnapshot(machine, screen);
    const bool shown = whole_output.PresentFrame(screen, before, t);
    EXPECT_EQ(rows_output.PresentFrame(screen, before, t), shown) << "frame " << frames;
    ExpectSameWindows(paused ? "paused" : "scrolling");
    if (HasFatalFailure()) return;
  }
  // The whole frames went at the window's width; the others at the picture's, with the
  // aids' rows alone at the window's (while the display scrolled).
  EXPECT_EQ(whole.widest, 1440);
  EXPECT_EQ(whole.overs, 0);
  EXPECT_EQ(rows_over.widest, 320);
  EXPECT_GT(rows_over.overs, 150);
  EXPECT_LT(rows_over.rows_handed_over, static_cast<long>(rows_over.overs) * 80);
}

}  // namespace
}  // namespace marquee
