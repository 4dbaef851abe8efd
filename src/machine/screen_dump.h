// Dumps of the visible screen for tests and reviews: text modes as UTF-8 text and hex
// attributes, graphics modes as a binary PPM, and the text cursor.
#pragma once

#include <string>

#include "machine/machine.h"
#include "machine/screen_picture.h"

namespace marquee {

// 25 lines of 80 characters, UTF-8 from CP437, each line ending in "\n".
std::string TextDump(const Machine& machine);
// 25 lines of 80 two-digit hex attributes, each line ending in "\n".
std::string AttributeDump(const Machine& machine);
// Binary P6 at the mode's resolution in palette colours.
std::string PpmDump(const Machine& machine);
// Any picture as binary P6.
std::string PictureToPpm(const Picture& picture);
// "row col start end" (1-based cell, scan lines) or "hidden", with "\n".
std::string CursorDump(const Machine& machine);

}  // namespace marquee
