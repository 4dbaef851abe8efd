// What the timing benchmarks share: the percentiles of a sample and the process's
// processor time. Their front-end on real time is the program's own RealTimeHost
// (host/run/real_time_host.h) without input, presenter or sound.
#pragma once

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

namespace marquee::bench {

// The p-quantile (0..1) of the sample, by nearest rank; 0 for an empty sample.
inline double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(std::lround(std::clamp(p, 0.0, 1.0) * static_cast<double>(v.size() - 1)));
  return v[std::min(i, v.size() - 1)];
}

// Processor time of the whole process, in seconds.
inline double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

}  // namespace marquee::bench
