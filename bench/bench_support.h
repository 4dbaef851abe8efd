// What the timing benchmarks share: a front-end on real time that only keeps time, the
// percentiles of a sample, and the process's processor time.
#pragma once

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

#include "host/real_time.h"
#include "machine/machine.h"

namespace marquee::bench {

// Waits sleep to their absolute deadlines; a wait or a poll catches the timeline up only
// when it has fallen more than 20 ms behind real time (a stall), so that ordinary
// lateness is absorbed by the next deadline instead of being made up in a burst. A
// yielding poll rests a millisecond, as the window does.
class RealTimeHost : public HostPort {
 public:
  static constexpr Nanos kMaxLag = 20 * kMillisecond;

  explicit RealTimeHost(Machine& machine) : machine_(machine) {}
  void WaitUntil(Nanos deadline) override {
    if (real_.Now() - deadline > kMaxLag) {
      CatchUp();
      return;
    }
    real_.SleepUntil(deadline);
  }
  void OnPoll(Machine&, bool yield) override {
    if (yield) real_.SleepUntil(real_.Now() + kMillisecond);
    if (real_.Now() - machine_.clock.Now() > kMaxLag) CatchUp();
  }
  void PlayBeep() override {}
  const RealTime& real() const { return real_; }
  int catch_ups = 0;

 private:
  void CatchUp() {
    machine_.clock.CatchUp(real_.Now());
    ++catch_ups;
  }

  Machine& machine_;
  RealTime real_;
};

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
