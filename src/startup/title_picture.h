// The title picture, built into the program and drawn into graphics memory the way a
// picture program would have left it on the screen.
#pragma once

#include "machine/video.h"

namespace marquee {

// Draws the picture for the current mode: the 16-colour version in 640 x 350 (mode 10h),
// the monochrome version in 640 x 200 (mode 06h). Other modes are left as they are. The
// cells of row 16, columns 30 to 46 stay free for the version line.
void DrawTitlePicture(Video& video);

}  // namespace marquee
