// The display as the window presents it: frames at a 60 Hz refresh through a whole run
// with a pause, a turn, a turn by the mouse with its flash, and leaving. Between steps
// the text moves; it never runs ahead of video memory, and whenever the steps stop the
// frame is video memory itself.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "display/display_control.h"
#include "display_fixture.h"
#include "host/motion_track.h"
#include "host/virtual_display.h"
#include "screen/scan_codes.h"

namespace marquee {
namespace {

using namespace display_test;

// Five frame rows a source row, so that a still frame can equal the scaled memory
// exactly; narrow, to keep the run quick.
constexpr int kHeight = 1000;
constexpr int kWidth = 64;
constexpr double kScale = kHeight / 200.0;

struct Shown {
  Nanos time;
  PanningState panning;
  double composed;  // frame rows
  std::vector<std::uint32_t> smooth;
  bool equals_exact;
};

TEST(PresentedMotion, NoOvershootAtAPauseATurnAMouseTurnAndLeaving) {
  DisplayRig rig(AdapterKind::Ega);
  rig.Script(200);
  std::vector<Shown> frames;
  FrameComposer exact({kWidth, kHeight, true, {}});
  ScreenSnapshot now;
  Picture exact_frame;
  VirtualDisplay smooth(60, {kWidth, kHeight, false, {}}, [&](const VirtualDisplay::Frame& f) {
    // Video memory as it is, composed as exact frames are.
    TakeSnapshot(rig.machine, now);
    exact.Compose(now, f.time, exact_frame);
    frames.push_back({f.time, rig.machine.video.panning().state(), f.composed_position,
                      f.picture.pixels, f.picture.pixels == exact_frame.pixels});
  });
  rig.host.on_time = [&](Machine& m, Nanos until) { smooth.Until(m, until); };
  const Key space{' ', scan::kSpace};
  rig.host.KeyAt(100 * kMillisecond, space);                          // the go
  rig.host.KeyAt(2 * kSecond, space);                                 // pause
  rig.host.KeyAt(3 * kSecond, Key{'x', 45});                          // on again
  rig.host.KeyAt(4 * kSecond, Key{0, scan::kUp});                     // reverse
  rig.host.ButtonAt(5 * kSecond, MouseButton::Left, true);            // both held: a turn
  rig.host.ButtonAt(5 * kSecond, MouseButton::Right, true);           // with a flash
  rig.host.ButtonAt(6500 * kMillisecond, MouseButton::Left, false);
  rig.host.ButtonAt(6500 * kMillisecond, MouseButton::Right, false);
  rig.host.KeyAt(8 * kSecond, Key{27, scan::kEsc});                   // leave
  rig.host.At(9 * kSecond, [](Machine&) { throw OutOfTime(); });
  EXPECT_EQ(StartDisplay(rig.machine, rig.session), Next::DrawEditorScreen);
  rig.machine.video.SetMode(mode::kColorText);  // as the editor does
  rig.host.on_time(rig.machine, rig.machine.clock.Now() + kSecond / 10);
  ASSERT_GT(frames.size(), 400u);

  int moving = 0;
  int still = 0;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const Shown& f = frames[i];
    const PanningState& p = f.panning;
    SCOPED_TRACE("frame at " + std::to_string(f.time / kMillisecond) + " ms");
    // (Inside a step's moves the frame keeps the picture from before them.)
    if (p.in_step) continue;
    const bool step_done = !p.Scrolls() || p.steps == 0 || f.time >= p.last_step + p.step_time;
    if (step_done) {
      ++still;
      ASSERT_TRUE(f.equals_exact) << "a still frame is video memory";
      continue;
    }
    ++moving;
    // Between the memory before the last step and the memory now, never beyond.
    const auto lo = static_cast<double>(std::min(p.position, p.position - p.last_rows)) * kScale;
    const auto hi = static_cast<double>(std::max(p.position, p.position - p.last_rows)) * kScale;
    ASSERT_GE(f.composed, lo - 0.5);
    ASSERT_LE(f.composed, hi + 0.5);
  }
  EXPECT_GT(moving, 200);
  EXPECT_GT(still, 100);

  // Where the direction stays the same from one frame to the next the text never steps
  // back, and the pictures themselves say so.
  MotionTracker tracker(0, kWidth, kHeight / 4);
  std::optional<int> last_direction;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    Picture picture{kWidth, kHeight, frames[i].smooth};
    const auto moved = tracker.Track(picture);
    if (i == 0 || !frames[i].panning.Scrolls() || !frames[i - 1].panning.Scrolls()) continue;
    const int direction = frames[i].panning.last_rows > 0 ? 1 : -1;
    const int before = frames[i - 1].panning.last_rows > 0 ? 1 : -1;
    const double d = frames[i].composed - frames[i - 1].composed;
    if (direction == before && frames[i - 1].panning.steps > 0) {
      ASSERT_GE(d * direction, 0) << "frame " << i;
      if (moved) {
        ASSERT_GE(*moved * direction, 0) << "frame " << i;
      }
    }
    if (moved && frames[i - 1].panning.run == frames[i].panning.run) {
      ASSERT_EQ(*moved, static_cast<int>(d)) << "the pictures agree with the composition, frame " << i;
    }
  }
}

TEST(PresentedMotion, ExactFramesAreTheScaledScreenOfEveryMoment) {
  DisplayRig rig(AdapterKind::Vga);
  rig.Script(40);
  int compared = 0;
  VirtualDisplay exact(144, {320, 200, true, {}}, [&](const VirtualDisplay::Frame& f) {
    Picture now;
    RenderScreen(rig.machine, RenderOptions{true, true}, now);
    ASSERT_EQ(f.picture.pixels, now.pixels);
    ++compared;
  });
  rig.host.on_time = [&](Machine& m, Nanos until) { exact.Until(m, until); };
  rig.host.KeyAt(100 * kMillisecond, Key{' ', scan::kSpace});
  rig.host.KeyAt(1 * kSecond, Key{27, scan::kEsc});
  StartDisplay(rig.machine, rig.session);
  EXPECT_GT(compared, 100);
}

}  // namespace
}  // namespace marquee
