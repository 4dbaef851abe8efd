#include "host/present/frame_log.h"

#include <algorithm>
#include <cstdio>

namespace marquee {

namespace {

// The middle half of the frame's columns, at most 256 of them: enough text to match rows
// by, and a measurement that costs no more on a frame drawn at a wide output's own
// columns than on one at the picture's.
constexpr int kMostColumns = 256;
int StripFirst(int width) { return (width - std::min(width / 2, kMostColumns)) / 2; }
int StripEnd(int width) { return StripFirst(width) + std::min(width / 2, kMostColumns); }

}  // namespace

FrameLog::FrameLog(LogFile& out, int width, int height)
    : out_(out), tracker_(StripFirst(width), StripEnd(width), height / 3) {
  out_.Write("# frame time_ms gap_ms moved position composed\n");
}

void FrameLog::Add(const Picture& frame, Nanos time, double composed_position) {
  if (!out_.ok()) return;
  const auto moved = tracker_.Track(frame);
  char line[160];
  std::snprintf(line, sizeof line, "frame %.3f %.3f %s %lld %.3f\n", static_cast<double>(time) / 1e6,
                first_ ? 0.0 : static_cast<double>(time - last_time_) / 1e6,
                moved ? std::to_string(*moved).c_str() : "-",
                static_cast<long long>(tracker_.position()), composed_position);
  out_.Write(line);
  first_ = false;
  last_time_ = time;
}

}  // namespace marquee
