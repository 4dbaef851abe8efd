// The program's side of the screen's way to the window: at every poll and wait the
// real-time host asks it to look at the screen, and it publishes a snapshot to the
// exchange when what the window would show has changed (video memory, the registers,
// the panning register, the prompter's status, or a step's moves begun). Inside a
// step's moves the snapshot from before them is kept, unless frames are to show memory
// exactly as it is (see SnapshotKeeper).
#pragma once

#include <cstdint>

#include "host/presentation.h"
#include "host/screen_exchange.h"
#include "machine/machine.h"

namespace marquee {

class ScreenPublisher {
 public:
  ScreenPublisher(ScreenExchange& exchange, bool exact) : exchange_(exchange), keeper_(exact) {}

  void Update(const Machine& machine);

 private:
  ScreenExchange& exchange_;
  SnapshotKeeper keeper_;
  bool published_ = false;
  std::uint64_t serial_ = 0;
  bool step_under_way_ = false;
};

}  // namespace marquee
