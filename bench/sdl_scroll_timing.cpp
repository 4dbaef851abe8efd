// Scroll timing in the real window: a loop shaped like the prompter display's step
// (draw a pixel row at the bottom, move the text area up a row in graphics memory, wait
// RetraceDelay, poll keyboard and mouse) run on the SDL host, which sleeps to each
// deadline while it presents frames. For each delay: the achieved steps a second
// against the rate the clock rules give, the step-to-step jitter, and the CPU used.
//
// Needs a display (run it under Xvfb: bench/README.md says how).
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "host/clock/real_time.h"
#include "bench_support.h"
#include "host/sdl/sdl_host.h"
#include "machine/machine.h"
#include "screen/device_services.h"

namespace {

using namespace marquee;

double CpuSeconds() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
         static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

using bench::Percentile;

// One step: a new pixel row at the bottom, the 197 rows above it moved up by one (40
// bytes a row in mode 0Dh), the delay, and the display's polls.
void Step(Machine& machine, std::int16_t delay, int n) {
  for (int x = 0; x < 320; x += 8) machine.video.SetPixel(x, 198, (n + x / 8) % 16);
  const std::uint16_t count = 197 * 40;
  BlockMove(machine, Memory::kGraphicsSegment, 2 * 40, Memory::kGraphicsSegment, 1 * 40, count, MoveDirection::Upward);
  RetraceDelay(machine, delay);
  std::int16_t ascii = 0, scan = 0, left = 0, right = 0;
  KeyOrMouse(machine, true, ascii, scan, left, right);
  MouseButtons(machine, true);
}

// Steps at each delay for `seconds`, with the table of what they achieved.
int Measure(Machine& machine, double seconds, const std::vector<std::int16_t>& delays) {
  machine.video.SetMode(mode::kEga16Color);
  RealTime real;

  std::printf("%-6s %7s %12s %12s %9s %11s %11s %11s %7s\n", "delay", "steps", "nominal/s",
              "achieved/s", "error %", "jitter p50", "jitter p99", "jitter max", "cpu %");
  for (std::int16_t delay : delays) {
    const Nanos nominal = machine.clock.LinesToNanos(25 * (delay + 1)) * (delay > 0 ? 1 : 0) +
                          2 * 197 * 40 * Clock::kVideoBusByte;
    for (int i = 0; i < 30; ++i) Step(machine, delay, i);  // settle
    const int steps = std::max(50, static_cast<int>(seconds * 1e9 / static_cast<double>(nominal)));
    std::vector<Nanos> at;
    at.reserve(static_cast<std::size_t>(steps) + 1);
    const double cpu0 = CpuSeconds();
    at.push_back(real.Now());
    for (int i = 0; i < steps; ++i) {
      Step(machine, delay, i);
      at.push_back(real.Now());
    }
    const double cpu = CpuSeconds() - cpu0;
    const double elapsed = static_cast<double>(at.back() - at.front());
    std::vector<double> jitter;
    for (std::size_t i = 1; i < at.size(); ++i) {
      jitter.push_back(std::abs(static_cast<double>(at[i] - at[i - 1] - nominal)) / 1e3);
    }
    const double nominal_rate = 1e9 / static_cast<double>(nominal);
    const double achieved_rate = static_cast<double>(steps) * 1e9 / elapsed;
    std::printf("%-6d %7d %12.2f %12.2f %9.3f %8.1f µs %8.1f µs %8.1f µs %7.2f\n", delay, steps,
                nominal_rate, achieved_rate, 100.0 * (achieved_rate / nominal_rate - 1.0),
                Percentile(jitter, 0.5), Percentile(jitter, 0.99), Percentile(jitter, 1.0),
                100.0 * cpu * 1e9 / elapsed);
  }
  machine.AttachHost(nullptr);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // bench_sdl_scroll_timing [SECONDS [DELAY ...]]
  const double seconds = argc > 1 ? std::stod(argv[1]) : 3.0;
  std::vector<std::int16_t> delays = {0, 1, 2, 5, 10, 30, 70};
  if (argc > 2) delays.clear();
  for (int i = 2; i < argc; ++i) delays.push_back(static_cast<std::int16_t>(std::stoi(argv[i])));
  Machine machine(MachineConfig{});
  std::string error;
  auto host = SdlHost::Create(machine, SdlOptions{false, 1}, &error);
  if (!host) {
    std::fprintf(stderr, "sdl_scroll_timing: %s (run it under Xvfb)\n", error.c_str());
    return 2;
  }
  machine.AttachHost(&host->program_host());
  // The steps run as the program does, on a thread of their own beside the window's.
  return host->Run([&] { return Measure(machine, seconds, delays); });
}