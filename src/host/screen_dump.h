// Dumps of the visible screen for tests and reviews: text modes as UTF-8 text and hex
// attributes, graphics modes as a binary PPM, and the text cursor.
#pragma once

#include <filesystem>
#include <string>

#include "host/render.h"
#include "machine/machine.h"

namespace marquee {

// 25 lines of 80 characters, UTF-8 from CP437, each line ending in "\n".
std::string TextDump(const Machine& machine);
// 25 lines of 80 two-digit hex attributes, each line ending in "\n".
std::string AttributeDump(const Machine& machine);
// Binary P6 at the mode's resolution in palette colours.
std::string PpmDump(const Machine& machine);
// Any picture as binary P6.
std::string PictureToPpm(const Picture& picture);
// The picture a window shows with its reading aids on (host/reading_aids.h), the marker
// at its first height: the visible screen scaled, with the aids drawn over it while the
// prompter display is on screen. Written as NAME.ppm.
bool WriteAidsDump(const Machine& machine, const std::filesystem::path& dir,
                   const std::string& name, std::string* error);
// "row col start end" (1-based cell, scan lines) or "hidden", with "\n".
std::string CursorDump(const Machine& machine);

// Writes NAME.txt and NAME.attr (text modes) or NAME.ppm (graphics), and always
// NAME.cursor, into `dir`. Returns false when a file cannot be written.
bool WriteScreenDump(const Machine& machine, const std::filesystem::path& dir,
                     const std::string& name, std::string* error);

}  // namespace marquee
