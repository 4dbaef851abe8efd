// The title screen: the picture, the version line over it, and a wait of a few
// seconds that a key cuts short.
#pragma once

#include <cstdint>

#include "machine/machine.h"

namespace marquee {

// VGA and EGA classes show the picture in 640 x 350 x 16, CGA in 640 x 200 x 2. Returns
// in colour text mode with no key pending from the wait.
void ShowTitle(Machine& machine, std::int16_t video_class);

}  // namespace marquee
