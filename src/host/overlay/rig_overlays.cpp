#include "host/overlay/rig_overlays.h"

#include <memory>

#include "host/overlay/aids_overlay.h"
#include "host/overlay/countdown_overlay.h"
#include "host/overlay/marker_overlay.h"
#include "host/overlay/orientation.h"
#include "host/overlay/standby_overlay.h"

namespace marquee {

void AddOperatorOverlays(Output& output, const ReadingAids& aids, Orientation orientation) {
  output.AddOverlay(std::make_unique<AidsOverlay>(aids));
  output.AddOverlay(std::make_unique<CountdownOverlay>());
  if (orientation != Orientation::Upright) {
    output.AddOverlay(std::make_unique<OrientationOverlay>(orientation));
  }
}

void AddTalentOverlays(Output& output, const ReadingAids& aids, const TalentLook& look) {
  output.AddOverlay(std::make_unique<StandbyOverlay>());
  if (look.marker) output.AddOverlay(std::make_unique<MarkerOverlay>(aids));
  output.AddOverlay(std::make_unique<CountdownOverlay>());
  if (look.orientation != Orientation::Upright) {
    output.AddOverlay(std::make_unique<OrientationOverlay>(look.orientation));
  }
}

}  // namespace marquee
