// The display as the window presents it: frames at a 60 Hz refresh through a whole run
// with a pause, a turn, a turn by the mouse with its flash, and leaving. Between steps
// the text moves; it never runs ahead of video memory, and whenever the steps stop the
// frame is video memory itself. And the same motion when the screen reaches the window
// through the publisher, which renders it at most once a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "display/display_control.h"
#include "display_fixture.h"
#include "host/snapshot/snapshot_keeper.h"
#include "host/present/motion_track.h"
#include "host/bridge/screen_exchange.h"
#include "host/run/screen_publisher.h"
#include "host/present/virtual_display.h"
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
  FrameComposer exact({kWidth, kHeight, true});
  ScreenSnapshot now;
  Picture exact_frame;
  VirtualDisplay smooth(60, {kWidth, kHeight, false}, [&](const VirtualDisplay::Frame& f) {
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
  VirtualDisplay exact(144, {320, 200, true}, [&](const VirtualDisplay::Frame& f) {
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

// The window's way on the test host's virtual time, as the real-time host and the window
// loop make it: the program's polls and waits let the publisher look at the screen (and
// a wait looks again when the publisher says a change falls due), and a window of `hz`
// takes the newest publication at every refresh and places the text area.
class PublishedWindow {
 public:
  struct Shown {
    Nanos time;
    double position;  // frame rows
    std::int64_t memory;  // the register's position then, with a step under way
    bool scrolls;
  };
  struct Render {
    Nanos time;
    std::uint64_t steps;
  };

  PublishedWindow(TestHost& host, int hz, int lines)
      : period_(kSecond / hz), publisher_(exchange_, false, period_),
        composer_({lines * 4 / 3, lines, false}) {
    host.on_poll = [this](Machine& m) { Look(m, m.clock.Now()); };
    host.on_time = [this](Machine& m, Nanos until) { Rest(m, until); };
  }

  std::vector<Shown> frames;
  std::vector<Render> renders;
  std::map<std::uint64_t, Nanos> first_seen;  // when the register first stood at a step
  Nanos period() const { return period_; }

 private:
  void Look(const Machine& machine, Nanos t) {
    const std::uint64_t before = publisher_.renders();
    publisher_.Update(machine, t);
    const PanningState& live = machine.video.panning().state();
    if (publisher_.renders() != before) renders.push_back({t, live.steps});
    if (!live.in_step) first_seen.emplace(live.steps, t);
    last_ = t;
  }
  // The program rests from the last moment looked at until `until`.
  void Rest(const Machine& machine, Nanos until) {
    const Nanos from = last_;
    Look(machine, from);
    if (next_frame_ < from) next_frame_ = (from + period_ - 1) / period_ * period_;
    for (;;) {
      const Nanos due = publisher_.due();
      const Nanos next = std::min(due, next_frame_);
      if (next >= until) break;
      if (due <= next_frame_) {
        Look(machine, std::max(due, from));
        continue;
      }
      exchange_.TakeNewest(screen_, &before_);
      const PanningState& live = machine.video.panning().state();
      frames.push_back({next_frame_, composer_.PositionAt(screen_, next_frame_),
                        live.position + (live.in_step ? live.next_rows : 0),
                        live.Scrolls() && screen_.panning.Scrolls()});
      next_frame_ += period_;
    }
    last_ = until;
  }

  Nanos period_;
  ScreenExchange exchange_;
  ScreenPublisher publisher_;
  FrameComposer composer_;
  ScreenSnapshot screen_;
  ScreenSnapshot before_;
  Nanos last_ = 0;
  Nanos next_frame_ = 0;
};

TEST(PresentedMotion, ThroughThePublisherOneRenderAFrameAtMostAndTheTextMovesEvenly) {
  struct Case {
    const char* name;
    AdapterKind adapter;
    std::int16_t fast;
    std::int16_t delay;
    int hz;
    int lines;
    int direction = 1;
  };
  // Steps longer than a frame (delay 20 and slower on the default machine at 60 Hz) and
  // shorter: 15 (two steps a render), 10 and 0 (nine).
  const Case cases[] = {
      {"ega 30", AdapterKind::Ega, 0, 30, 60, 960},   {"ega 20", AdapterKind::Ega, 0, 20, 60, 960},
      {"ega 15", AdapterKind::Ega, 0, 15, 60, 960},   {"ega 10", AdapterKind::Ega, 0, 10, 60, 1080},
      {"ega 0", AdapterKind::Ega, 0, 0, 60, 960},     {"vga 30 at 144 Hz", AdapterKind::Vga, 0, 30, 144, 1080},
      {"vga 20 at 144 Hz", AdapterKind::Vga, 0, 20, 144, 1080},
      {"cga 30", AdapterKind::Cga, 0, 30, 60, 960},   {"cga 10", AdapterKind::Cga, 0, 10, 60, 960},
      {"cga F 20", AdapterKind::Cga, 1, 20, 60, 960},
      {"ega 30 reverse", AdapterKind::Ega, 0, 30, 60, 960, -1},
      {"ega 10 reverse", AdapterKind::Ega, 0, 10, 60, 960, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DisplayRig rig(c.adapter);
    rig.Script(400);
    rig.session.settings.DefaultDelay = c.delay;
    rig.session.startup.FastScroll = c.fast;
    PublishedWindow window(rig.host, c.hz, c.lines);
    const Nanos go = 100 * kMillisecond;
    const Nanos leave = 3 * kSecond;
    rig.host.KeyAt(go, Key{' ', scan::kSpace});
    if (c.direction < 0) {
      // From the middle of the script, turned right after the go.
      rig.session.editor.CurrentLine = 200;
      rig.host.KeyAt(go + kSecond / 10, Key{0, scan::kUp});
    }
    rig.host.KeyAt(leave, Key{27, scan::kEsc});
    rig.host.At(leave + kSecond, [](Machine&) { throw OutOfTime(); });
    EXPECT_EQ(StartDisplay(rig.machine, rig.session), Next::DrawEditorScreen);

    // The steady stretch: from half a second after the go to just before leaving.
    const Nanos from = go + kSecond / 2;
    const Nanos to = leave - kSecond / 10;
    const Nanos period = window.period();
    const auto in_stretch = [&](Nanos t) { return t >= from && t < to; };

    // At most one render a frame period, however the program polls.
    std::optional<Nanos> last_render;
    int renders = 0;
    for (const auto& r : window.renders) {
      if (!in_stretch(r.time)) continue;
      ++renders;
      if (last_render) {
        ASSERT_GE(r.time - *last_render, period) << "render at " << r.time << " of step " << r.steps;
      }
      last_render = r.time;
    }
    EXPECT_GT(renders, 0);

    // Where a step takes longer than a frame, each step's picture goes out where the
    // step stands done (its wait's start, or the poll after its moves), not later.
    std::map<std::uint64_t, Nanos> rendered;
    for (const auto& r : window.renders) rendered.emplace(r.steps, r.time);
    std::vector<Nanos> step_times;
    for (const auto& [steps, t] : window.first_seen) {
      if (in_stretch(t)) step_times.push_back(t);
    }
    ASSERT_GT(step_times.size(), 10u);
    const Nanos step = (step_times.back() - step_times.front()) / static_cast<Nanos>(step_times.size() - 1);
    if (step > period) {
      for (const auto& [steps, t] : window.first_seen) {
        if (!in_stretch(t)) continue;
        ASSERT_TRUE(rendered.count(steps)) << "step " << steps << " was never rendered";
        ASSERT_EQ(rendered[steps], t) << "step " << steps;
      }
    } else {
      EXPECT_LT(rendered.size(), window.first_seen.size()) << "some steps go out together";
    }

    // Every frame of the stretch moves the text the same distance, within a frame row,
    // never back, and never ahead of video memory.
    const double scale = c.lines / 200.0;
    std::vector<double> moves;
    for (std::size_t i = 1; i < window.frames.size(); ++i) {
      const auto& f = window.frames[i];
      if (!in_stretch(f.time) || !f.scrolls) continue;
      ASSERT_LE(c.direction * f.position, c.direction * static_cast<double>(f.memory) * scale + 0.5)
          << "frame at " << f.time;
      moves.push_back(c.direction * (f.position - window.frames[i - 1].position));
    }
    ASSERT_GT(moves.size(), 100u);
    double mean = 0;
    for (const double m : moves) mean += m;
    mean /= static_cast<double>(moves.size());
    EXPECT_GT(mean, 0.5) << "the text moves in the case's direction";
    double worst = 0;
    for (const double m : moves) {
      ASSERT_GE(m, 0.0);
      worst = std::max(worst, std::abs(m - mean));
    }
    EXPECT_LE(worst, 1.0) << "mean " << mean << " frame rows a frame";
  }
}

}  // namespace
}  // namespace marquee
