/*
 * Publishes a snapshot at the first call, then only when its serial or its step_under_way mark
 * differs from those last published.
 */
#include "host/screen_publisher.h"

namespace marquee {

void ScreenPublisher::Update(const Machine& machine) {
  keeper_.Observe(machine);
  const ScreenSnapshot& snapshot = keeper_.ForFrame(machine);
  if (published_ && snapshot.serial == serial_ && snapshot.step_under_way == step_under_way_) return;
  exchange_.Publish(snapshot);
  published_ = true;
  serial_ = snapshot.serial;
  step_under_way_ = snapshot.step_under_way;
}

}  // namespace marquee
