#include "host/snapshot/screen_snapshot.h"

namespace marquee {

bool StepsOn(const ScreenSnapshot& earlier, const ScreenSnapshot& later) {
  return earlier.panning.run == later.panning.run && earlier.panning.steps < later.panning.steps;
}

}  // namespace marquee
