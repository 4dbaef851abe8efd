// The prompter display's scroll on the real-time clock: rows per second achieved against
// the rate the clock rules give, the step-to-step jitter, and the processor time the
// scroll takes, for several delays on both screens.
//
//   bench_display_scroll [SECONDS_PER_CASE]
//
// Each case runs the display's inner loop as the display does (draw and move, the poll,
// the line end) over a full script. The nominal step time is what one step costs on the
// machine's own clock (video-bus time of the moves plus the wait), measured on a machine
// with virtual time.
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/live_controls.h"
#include "display/scroll_engine.h"
#include "bench_support.h"
#include "host/run/real_time_host.h"
#include "machine/machine.h"
#include "session.h"

namespace {

using namespace marquee;

using bench::Percentile;

Nanos CpuNow() { return static_cast<Nanos>(bench::ProcessCpuSeconds() * 1e9); }

struct Case {
  const char* screen;
  AdapterKind adapter;
  std::int16_t fast;
  std::int16_t delay;
};

struct Display {
  explicit Display(const Case& c) : machine(MachineConfig{c.adapter, true}) {
    session.startup.VideoClass = c.adapter == AdapterKind::Cga ? kVideoClassCga : kVideoClassVga;
    session.startup.FastScroll = c.fast;
    session.startup.MousePresent = 2;
    if (session.startup.VideoClass == kVideoClassCga) {
      session.startup.CgaScratchBuffer = machine.memory.Allocate(18002);
    }
    session.settings.DefaultDelay = c.delay;
    session.settings.TextColor = 15;
    session.settings.BackColor = 0;
    session.FontFallbackDirs = {MARQUEE_ASSETS_DIR};
    for (int i = kFirstTextLine; i <= kLastTextLine; ++i) {
      session.buffer[i] = "The quick brown fox 12";
    }
    session.editor.CurrentLine = kFirstTextLine;
    state.DisplayEnd = kLastTextLine;
  }
  bool Start() {
    if (EnterDisplayMode(machine, session, state) != EnterStatus::Ready) return false;
    InitialFill(machine, session, state);
    return !AdvanceLine(machine, session, state);
  }
  // One scroll step as the display runs it; false at the end of the text.
  bool Step() {
    if (DrawAndMove(machine, session, state)) PollControls(machine, session, state);
    return !LineEnd(machine, session, state);
  }

  Machine machine;
  Session session;
  ScrollState state;
};

Nanos NominalStep(const Case& c) {
  Display d(c);
  if (!d.Start()) return 0;
  d.Step();
  const Nanos before = d.machine.clock.Now();
  d.Step();
  return d.machine.clock.Now() - before;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
  const Case cases[] = {
      {"16 colours (vga)", AdapterKind::Vga, 0, 0},  {"16 colours (vga)", AdapterKind::Vga, 0, 9},
      {"16 colours (vga)", AdapterKind::Vga, 0, 10}, {"16 colours (vga)", AdapterKind::Vga, 0, 11},
      {"16 colours (vga)", AdapterKind::Vga, 0, 30}, {"16 colours (vga)", AdapterKind::Vga, 0, 70},
      {"4 colours (cga)", AdapterKind::Cga, 0, 0},   {"4 colours (cga)", AdapterKind::Cga, 0, 9},
      {"4 colours (cga)", AdapterKind::Cga, 0, 10},  {"4 colours (cga)", AdapterKind::Cga, 0, 11},
      {"4 colours (cga)", AdapterKind::Cga, 0, 30},  {"4 colours (cga)", AdapterKind::Cga, 0, 70},
      {"FastScroll (cga)", AdapterKind::Cga, 1, 0},  {"FastScroll (cga)", AdapterKind::Cga, 1, 10},
      {"FastScroll (cga)", AdapterKind::Cga, 1, 30},
  };
  std::printf("| screen | delay | rows/step | steps | nominal rows/s | achieved rows/s | error %% "
              "| jitter p50 | jitter p99 | jitter max | CPU %% |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (const auto& c : cases) {
    const Nanos nominal_step = NominalStep(c);
    Display d(c);
    RealTimeHost host(d.machine, RealTimeHost::Parts{});
    d.machine.AttachHost(&host);
    if (nominal_step <= 0 || !d.Start()) {
      std::printf("| %s | %d | the display did not start |\n", c.screen, c.delay);
      continue;
    }
    const int rows_per_step = RowStep(d.session.settings.DefaultDelay, d.session.startup.FastScroll == 1);
    d.machine.clock.CatchUp(host.Now());
    for (int i = 0; i < 5; ++i) d.Step();  // settle

    std::vector<double> jitter_ms;
    const Nanos start = host.Now();
    const Nanos cpu_start = CpuNow();
    Nanos prev = start;
    long steps = 0;
    while (prev - start < static_cast<Nanos>(seconds * 1e9)) {
      if (!d.Step()) break;
      const Nanos now = host.Now();
      jitter_ms.push_back(std::fabs(static_cast<double>(now - prev - nominal_step)) / 1e6);
      prev = now;
      ++steps;
    }
    const double wall = static_cast<double>(prev - start) / 1e9;
    const double cpu = static_cast<double>(CpuNow() - cpu_start) / 1e9;
    const double nominal_rate = rows_per_step * 1e9 / static_cast<double>(nominal_step);
    const double achieved_rate = static_cast<double>(steps * rows_per_step) / wall;
    std::printf("| %s | %d | %d | %ld | %.2f | %.2f | %+.3f | %.3f ms | %.3f ms | %.3f ms | %.2f |%s\n",
                c.screen, c.delay, rows_per_step, steps, nominal_rate, achieved_rate,
                (achieved_rate - nominal_rate) / nominal_rate * 100.0, Percentile(jitter_ms, 0.5),
                Percentile(jitter_ms, 0.99), Percentile(jitter_ms, 1.0), cpu / wall * 100.0,
                host.stalls() ? (" caught up " + std::to_string(host.stalls()) + "x").c_str() : "");
  }
  return 0;
}
