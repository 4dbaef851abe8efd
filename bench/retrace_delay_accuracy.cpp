// RetraceDelay on the real-time clock: the time each call takes against the nominal
// 25 x (count + 1) scan lines, over many calls, with the step-to-step jitter.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench_support.h"
#include "host/run/real_time_host.h"
#include "machine/machine.h"
#include "screen/device_services.h"

namespace {

using namespace marquee;

using bench::Percentile;

}  // namespace

int main() {
  std::printf("%-8s %-6s %6s %12s %12s %9s %11s %11s %11s\n", "adapter", "count", "calls",
              "nominal ms", "achieved ms", "error %", "jitter p50", "jitter p99", "jitter max");
  struct Case {
    AdapterKind adapter;
    std::uint8_t mode;
    std::int16_t count;
    int calls;
  };
  const Case cases[] = {{AdapterKind::Vga, mode::kEga16Color, 1, 2000},
                        {AdapterKind::Vga, mode::kEga16Color, 20, 500},
                        {AdapterKind::Vga, mode::kEga16Color, 60, 150},
                        {AdapterKind::Cga, mode::kCga4Color, 1, 1000},
                        {AdapterKind::Cga, mode::kCga4Color, 40, 100}};
  for (const auto& c : cases) {
    Machine machine(MachineConfig{c.adapter, true});
    machine.video.SetMode(c.mode);
    RealTimeHost host(machine, RealTimeHost::Parts{});
    machine.AttachHost(&host);
    machine.clock.CatchUp(host.Now());
    const double nominal = 25.0 * (c.count + 1) / machine.clock.LineRate() * 1e3;
    std::vector<double> steps;
    Nanos start = host.Now();
    Nanos prev = start;
    for (int i = 0; i < c.calls; ++i) {
      RetraceDelay(machine, c.count);
      const Nanos now = host.Now();
      steps.push_back(static_cast<double>(now - prev) / 1e6);
      prev = now;
    }
    const double achieved = static_cast<double>(prev - start) / 1e6 / c.calls;
    std::vector<double> jitter;
    for (double s : steps) jitter.push_back(std::fabs(s - nominal));
    std::printf("%-8s %-6d %6d %12.4f %12.4f %9.3f %9.1fus %9.1fus %9.1fus\n",
                std::string(AdapterKindName(c.adapter)).c_str(), c.count, c.calls, nominal, achieved,
                (achieved - nominal) / nominal * 100.0, Percentile(jitter, 0.5) * 1e3,
                Percentile(jitter, 0.99) * 1e3, Percentile(jitter, 1.0) * 1e3);
  }
  return 0;
}
