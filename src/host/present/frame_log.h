// A log of presented frames, one line each, for measuring motion as the eye gets it:
//
//   frame TIME_MS GAP_MS MOVED POSITION COMPOSED
//
// TIME_MS is the frame's time on the machine's timeline (virtual or real), GAP_MS the
// time since the frame before; MOVED is the displacement of the picture's content from
// the frame before in frame rows (positive up; "-" when nothing could be matched),
// measured from the pictures themselves; POSITION the sum of those; COMPOSED the
// position the composition meant to show (frame rows), for comparison.
#pragma once

#include "host/present/motion_track.h"
#include "host/present/output_file.h"
#include "machine/screen_picture.h"
#include "machine/types.h"

namespace marquee {

class FrameLog {
 public:
  // Frames of `width` x `height`; the strip compared is the middle half of the width.
  // Once `out` has failed, frames are no longer measured either.
  FrameLog(LogFile& out, int width, int height);
  void Add(const Picture& frame, Nanos time, double composed_position);

 private:
  LogFile& out_;
  MotionTracker tracker_;
  bool first_ = true;
  Nanos last_time_ = 0;
};

}  // namespace marquee
