// Machine time, counted the way the program counts it: in scan lines of the adapter's
// current mode. The clock keeps a timeline in nanoseconds; waits move the timeline
// forward and then let the time source (the front-end) catch up with it. A real-time
// front-end sleeps until the real time reaches the timeline (absolute deadlines, so
// nothing drifts); the headless front-end does nothing, which makes time virtual.
#pragma once

#include <cstdint>

#include "machine/activity.h"
#include "machine/types.h"

namespace marquee {

class TimeSource {
 public:
  virtual ~TimeSource() = default;
  // Return once the machine's timeline at `deadline` has been reached.
  virtual void WaitUntil(Nanos deadline) = 0;
};

// Scan lines a second for an adapter in a mode.
double ScanLineRate(AdapterKind adapter, std::uint8_t mode);

class Clock {
 public:
  // Time the video bus takes for one byte of a block move, read or written.
  static constexpr Nanos kVideoBusByte = 125;

  explicit Clock(Activity& activity) : activity_(activity) {}

  void SetTimeSource(TimeSource* source) { source_ = source; }

  Nanos Now() const { return now_; }
  void SetLineRate(double lines_per_second) { line_rate_ = lines_per_second; }
  double LineRate() const { return line_rate_; }
  Nanos LinesToNanos(std::int64_t lines) const;

  // Busy-waits of the program. All of them count as activity.
  void WaitLines(std::int64_t lines);
  // Until the n-th start of a retrace interval from now (line starts on the timeline).
  void WaitRetraceStarts(std::int64_t n);
  // The time the video bus spends on `bytes` bytes.
  void ChargeVideoBus(std::int64_t bytes);

  // Front-end side. Advance passes time without counting as program activity (an idle
  // poll that yields); CatchUp moves the timeline to `real` when it lags behind it.
  void Advance(Nanos duration) { now_ += duration; }
  void CatchUp(Nanos real) {
    if (real > now_) now_ = real;
  }

 private:
  void Pass(Nanos duration);

  Activity& activity_;
  TimeSource* source_ = nullptr;
  Nanos now_ = 0;
  double line_rate_ = 31469.0;
};

}  // namespace marquee
