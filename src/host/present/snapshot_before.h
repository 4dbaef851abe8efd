// The snapshot before the newest, kept by whoever takes snapshots one after another
// without the screen exchange (which keeps it as it trades them): the latest one of which
// the newest is a later step (StepsOn), for the rows the steps since pushed out of the
// text area. A copy of each new snapshot is kept to become the one before.
#pragma once

#include <cstdint>

#include "host/snapshot/screen_snapshot.h"

namespace marquee {

class SnapshotBefore {
 public:
  // The snapshot before `newest`; `newest` is remembered for the next.
  const ScreenSnapshot& For(const ScreenSnapshot& newest);

 private:
  ScreenSnapshot before_;
  ScreenSnapshot current_;
  std::uint64_t current_serial_ = 0;
  bool have_current_ = false;
};

}  // namespace marquee
