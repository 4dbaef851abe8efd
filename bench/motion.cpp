// Motion as the eye gets it: the prompter display run on virtual time and presented at a
// virtual refresh, with the old presentation (frames show video memory as it is) and the
// new one (the text area at its position at each frame's time) side by side. Every
// frame's displacement is measured from the rendered frames themselves (a strip of each
// frame matched against the one before), never from the composition's own numbers.
//
//   bench_motion [SECONDS_PER_CASE [crisp [THREADS]]]
//
// For each refresh (60, 144 Hz), height (960, 1080 lines), machine, delay and direction:
// the mean displacement a frame in host pixels, its standard deviation and largest
// deviation from the mean, and the average speed against the scroll engine's nominal
// rate. Goal: where the text moves less than one source row a frame, every frame within
// 1 pixel of the mean and the speed within 0.1 % of nominal.
//
// With `crisp`, the same cases with the text area drawn crisp (the display's lines drawn
// with the scalable face at the output's own resolution), beside the pixel picture of
// the same output: both composed at the output's full width and measured over the whole
// width, since crisp text is drawn at the output's own columns. A run in which the face
// could not be opened stops with an error rather than measure pixels under that name.
// The cases run on THREADS threads (default 4), each case on one.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "display/live_controls.h"
#include "display/scroll_engine.h"
#include "display/status_report.h"
#include "host/clock/virtual_time.h"
#include "host/present/picture_shape.h"
#include "host/present/motion_track.h"
#include "host/present/virtual_display.h"
#include "machine/machine.h"
#include "session.h"

namespace {

using namespace marquee;

struct Machine_ {
  const char* name;
  AdapterKind adapter;
  std::int16_t video_class;
  std::int16_t fast;
};

const Machine_ kMachines[] = {
    {"default (ega)", AdapterKind::Ega, kVideoClassEga, 0},
    {"vga", AdapterKind::Vga, kVideoClassVga, 0},
    {"cga", AdapterKind::Cga, kVideoClassCga, 0},
    {"cga F", AdapterKind::Cga, kVideoClassCga, 1},
};

// Virtual time; every stretch of time the timeline passes shows its frames.
class VirtualHost : public HostPort {
 public:
  VirtualHost(Machine& machine, VirtualDisplay* display)
      : machine_(machine), display_(display), time_(machine.clock, [this](Nanos until) {
          if (display_) display_->Until(machine_, until);
        }) {}
  void WaitUntil(Nanos deadline) override { time_.WaitUntil(deadline); }
  void OnPoll(bool yield) override {
    if (display_) display_->Observe(machine_);
    if (yield) time_.Yield();
  }
  void PlayBeep() override {}

 private:
  Machine& machine_;
  VirtualDisplay* display_;
  VirtualTime time_;
};

struct Display {
  Display(const Machine_& m, std::int16_t delay, int direction) : machine(MachineConfig{m.adapter, true}) {
    session.startup.VideoClass = m.video_class;
    session.startup.FastScroll = m.fast;
    session.startup.MousePresent = 2;
    if (m.video_class == kVideoClassCga) session.startup.CgaScratchBuffer = machine.memory.Allocate(18002);
    session.settings.DefaultDelay = delay;
    session.settings.RegularMirror = 1;
    session.settings.TextColor = 15;
    session.settings.BackColor = 0;
    session.FontFallbackDirs = {MARQUEE_ASSETS_DIR};
    // Lines that differ, so that no two rows of text look alike.
    for (int i = kFirstTextLine; i <= kLastTextLine; ++i) {
      std::string text = "Line " + std::to_string(i) + " of the talk";
      text.resize(22, ' ');
      session.buffer[i] = text;
    }
    session.editor.CurrentLine = direction > 0 ? kFirstTextLine : kLastTextLine - 200;
    state.DisplayEnd = kLastTextLine;
    dir = direction;
  }
  bool Start() {
    if (EnterDisplayMode(machine, session, state) != EnterStatus::Ready) return false;
    InitialFill(machine, session, state);
    // As the display tells it once it has filled the screen: crisp text is drawn only
    // while the display shows.
    ReportShowing(machine, session, state);
    if (dir < 0) {
      state.GlyphRow = kLastGlyphRow;
      SetReverse(state);
    }
    return !AdvanceLine(machine, session, state);
  }
  bool Step() {
    if (DrawAndMove(machine, session, state)) PollControls(machine, session, state);
    return !LineEnd(machine, session, state);
  }

  Machine machine;
  Session session;
  ScrollState state;
  int dir = 1;
};

struct Stats {
  double mean = 0, sd = 0, max_dev = 0;
  double speed = 0;  // least-squares slope of the measured position, pixels a frame
  long frames = 0;
  bool lost = false;  // a frame that could not be matched
};

// Frames of `options`' size; the tracker compares columns [0, strip) of each.
Stats Measure(const Machine_& m, std::int16_t delay, int direction, int hz, PresentationOptions options,
              int strip, double seconds, double max_px_per_frame, std::size_t* glyph_bytes = nullptr) {
  std::vector<int> moved;
  bool measuring = false;
  bool lost = false;
  MotionTracker tracker(0, strip, static_cast<int>(max_px_per_frame * 2) + 8);
  VirtualDisplay display(hz, options, [&](const VirtualDisplay::Frame& f) {
    const auto d = tracker.Track(f.picture);
    if (!measuring) return;
    if (!d) {
      lost = true;
      return;
    }
    moved.push_back(*d);
  });
  Display d(m, delay, direction);
  VirtualHost host(d.machine, &display);
  d.machine.AttachHost(&host);
  if (!d.Start()) return {};
  const Nanos settle = d.machine.clock.Now() + 300 * kMillisecond;
  while (d.machine.clock.Now() < settle) d.Step();
  measuring = true;
  const Nanos end = d.machine.clock.Now() + static_cast<Nanos>(seconds * 1e9);
  while (d.machine.clock.Now() < end) {
    if (!d.Step()) break;
  }
  if (glyph_bytes) *glyph_bytes = display.output(0).glyph_bytes();
  Stats s;
  s.lost = lost;
  s.frames = static_cast<long>(moved.size());
  if (moved.empty()) return s;
  double sum = 0;
  for (int v : moved) sum += v;
  s.mean = sum / static_cast<double>(moved.size());
  double sq = 0;
  for (int v : moved) {
    sq += (v - s.mean) * (v - s.mean);
    s.max_dev = std::max(s.max_dev, std::fabs(v - s.mean));
  }
  s.sd = std::sqrt(sq / static_cast<double>(moved.size()));
  // The average speed as the slope of the measured position over the frames, which
  // does not depend on where in a step the run happened to start and end.
  double pos = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  const double n = static_cast<double>(moved.size());
  for (std::size_t i = 0; i < moved.size(); ++i) {
    pos += moved[i];
    const double x = static_cast<double>(i);
    sx += x;
    sy += pos;
    sxx += x * x;
    sxy += x * pos;
  }
  s.speed = (n * sxy - sx * sy) / (n * sxx - sx * sx);
  return s;
}

// Rows a second the clock rules give: a step's rows over its time on the machine's clock.
double NominalRowsPerSecond(const Machine_& m, std::int16_t delay, int direction) {
  Display d(m, delay, direction);
  VirtualHost host(d.machine, nullptr);
  d.machine.AttachHost(&host);
  if (!d.Start()) return 0;
  for (int i = 0; i < 3; ++i) d.Step();
  const Nanos before = d.machine.clock.Now();
  const int steps = 64;  // two whole lines, so that a row step of 2 fits evenly
  for (int i = 0; i < steps; ++i) d.Step();
  const Nanos took = d.machine.clock.Now() - before;
  return RowStep(d.session.settings.DefaultDelay, d.session.startup.FastScroll != 0) * steps * 1e9 / static_cast<double>(took);
}

// The old presentation against the new, at the pixel picture's own width (the frames are
// 64 columns wide: the strip the tracker compares).
void OldAgainstNew(double seconds) {
  const std::int16_t delays[] = {0, 5, 9, 10, 11, 20, 30, 45, 70};
  std::printf("| Hz | lines | machine | delay | dir | nominal px/frame | old mean | old sd | old max dev "
              "| new mean | new sd | new max dev | new speed vs nominal | goal |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (const int hz : {60, 144}) {
    for (const int lines : {960, 1080}) {
      for (const auto& m : kMachines) {
        for (const std::int16_t delay : delays) {
          for (const int dir : {1, -1}) {
            const double rows_per_s = NominalRowsPerSecond(m, delay, dir);
            const double px_per_frame = rows_per_s * (lines / 200.0) / hz;
            const Stats old_s = Measure(m, delay, dir, hz, {64, lines, true}, 64, seconds, px_per_frame);
            const Stats new_s = Measure(m, delay, dir, hz, {64, lines, false}, 64, seconds, px_per_frame);
            const double err = (new_s.speed * dir - px_per_frame) / px_per_frame * 100.0;
            const bool below_a_row = rows_per_s / hz < 1.0;
            std::string goal = "-";
            if (below_a_row) {
              goal = (new_s.max_dev <= 1.0 && std::fabs(err) <= 0.1 && !new_s.lost) ? "met" : "MISSED";
            }
            std::printf("| %d | %d | %s | %d | %s | %.3f | %.3f | %.3f | %.3f | %.3f | %.3f | %.3f | %+.3f %% | %s |\n",
                        hz, lines, m.name, delay, dir > 0 ? "fwd" : "rev", px_per_frame,
                        std::fabs(old_s.mean), old_s.sd, old_s.max_dev, std::fabs(new_s.mean), new_s.sd,
                        new_s.max_dev, err, goal.c_str());
            std::fflush(stdout);
          }
        }
      }
    }
  }
}

// Crisp text against the pixel picture, both at the output's full width. The cases are
// independent (each has its machine, display and face), so `workers` threads share them;
// the table comes out in the cases' order.
int CrispAgainstPixels(double seconds, int workers) {
  struct Case {
    int hz;
    int lines;
    const Machine_* m;
    std::int16_t delay;
    int dir;
  };
  struct Result {
    double px_per_frame = 0;
    bool below_a_row = false;
    Stats pixels;
    Stats crisp;
    std::size_t glyph_bytes = 0;
  };
  const std::int16_t delays[] = {0, 5, 9, 10, 11, 20, 30, 45, 70};
  std::vector<Case> cases;
  for (const int hz : {60, 144}) {
    for (const int lines : {960, 1080}) {
      for (const auto& m : kMachines) {
        for (const std::int16_t delay : delays) {
          for (const int dir : {1, -1}) cases.push_back(Case{hz, lines, &m, delay, dir});
        }
      }
    }
  }
  std::vector<Result> results(cases.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < cases.size(); i = next++) {
      const Case& c = cases[i];
      Result& r = results[i];
      const int width = picture_shape::WidthFor(c.lines);
      const double rows_per_s = NominalRowsPerSecond(*c.m, c.delay, c.dir);
      r.px_per_frame = rows_per_s * (c.lines / 200.0) / c.hz;
      r.below_a_row = rows_per_s / c.hz < 1.0;
      r.pixels = Measure(*c.m, c.delay, c.dir, c.hz, {width, c.lines, false, TextDrawing::Pixels}, width, seconds,
                         r.px_per_frame);
      r.crisp = Measure(*c.m, c.delay, c.dir, c.hz, {width, c.lines, false, TextDrawing::Crisp}, width, seconds,
                        r.px_per_frame, &r.glyph_bytes);
    }
  };
  std::vector<std::thread> threads;
  for (int i = 0; i < std::max(workers, 1); ++i) threads.emplace_back(work);
  for (std::thread& t : threads) t.join();

  std::printf("| Hz | lines | machine | delay | dir | nominal px/frame | pixels mean | pixels max dev "
              "| crisp mean | crisp sd | crisp max dev | crisp speed vs nominal | goal |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  std::size_t most_glyph_bytes[2] = {0, 0};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const Result& r = results[i];
    if (r.glyph_bytes == 0) {
      std::fprintf(stderr, "bench_motion: no crisp text was drawn (the face did not open)\n");
      return 1;
    }
    std::size_t& most = most_glyph_bytes[c.lines == 960 ? 0 : 1];
    most = std::max(most, r.glyph_bytes);
    const double err = (r.crisp.speed * c.dir - r.px_per_frame) / r.px_per_frame * 100.0;
    std::string goal = "-";
    if (r.below_a_row) {
      goal = (r.crisp.max_dev <= 1.0 && std::fabs(err) <= 0.1 && !r.crisp.lost) ? "met" : "MISSED";
    }
    std::printf("| %d | %d | %s | %d | %s | %.3f | %.3f | %.3f%s | %.3f | %.3f | %.3f%s | %+.3f %% | %s |\n", c.hz,
                c.lines, c.m->name, c.delay, c.dir > 0 ? "fwd" : "rev", r.px_per_frame, std::fabs(r.pixels.mean),
                r.pixels.max_dev, r.pixels.lost ? " (lost)" : "", std::fabs(r.crisp.mean), r.crisp.sd,
                r.crisp.max_dev, r.crisp.lost ? " (lost)" : "", err, goal.c_str());
  }
  std::printf("\nthe crisp output's glyphs (Output::glyph_bytes), most of any case: %.1f KB at 960 lines, "
              "%.1f KB at 1080 lines\n",
              static_cast<double>(most_glyph_bytes[0]) / 1024.0, static_cast<double>(most_glyph_bytes[1]) / 1024.0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
  if (argc > 2 && std::string(argv[2]) == "crisp") return CrispAgainstPixels(seconds, argc > 3 ? std::atoi(argv[3]) : 4);
  OldAgainstNew(seconds);
  return 0;
}
