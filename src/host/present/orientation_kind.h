// How an output's monitor is mounted in a rig, and so how its frames are turned once the
// picture is made (host/overlay/orientation.h): the option's names
// (--operator-orientation, --talent-orientation) and their meanings.
#pragma once

#include <optional>
#include <string_view>

namespace marquee {

enum class Orientation {
  Upright,   // as it is: a monitor looked at straight, without glass
  Mirrored,  // left to right: a beam-splitter glass over a monitor below it
  Flipped,   // top to bottom: glass that reflects top to bottom (a monitor above it)
  Turned,    // a half turn (both at once): a monitor mounted upside down
};

inline std::optional<Orientation> ParseOrientation(std::string_view name) {
  if (name == "none") return Orientation::Upright;
  if (name == "mirror") return Orientation::Mirrored;
  if (name == "flip") return Orientation::Flipped;
  if (name == "turn") return Orientation::Turned;
  return std::nullopt;
}

}  // namespace marquee
