#include "machine/screen_dump.h"

#include <cstdio>

#include "machine/cp437.h"
#include "machine/video_layout.h"

namespace marquee {

namespace {

using namespace video_layout;

std::span<const std::uint8_t> VisiblePage(const Machine& machine) {
  return machine.memory.Region(machine.video.TextSegment()).first(kTextShownBytes);
}

}  // namespace

std::string TextDump(const Machine& machine) {
  auto page = VisiblePage(machine);
  std::string out;
  for (int row = 0; row < kTextRows; ++row) {
    std::string line;
    for (int col = 0; col < kTextColumns; ++col) {
      const std::uint8_t ch = page[TextCellOffset(row, col)];
      line.push_back(ch == 0 ? ' ' : static_cast<char>(ch));
    }
    out += cp437::ToUtf8(line);
    out += '\n';
  }
  return out;
}

std::string AttributeDump(const Machine& machine) {
  auto page = VisiblePage(machine);
  std::string out;
  char hex[4];
  for (int row = 0; row < kTextRows; ++row) {
    for (int col = 0; col < kTextColumns; ++col) {
      std::snprintf(hex, sizeof hex, "%02X", page[TextCellOffset(row, col) + 1u]);
      if (col > 0) out += ' ';
      out += hex;
    }
    out += '\n';
  }
  return out;
}

std::string PpmDump(const Machine& machine) {
  Picture picture;
  RenderScreen(machine, RenderOptions{true, false}, picture);
  return PictureToPpm(picture);
}

std::string PictureToPpm(const Picture& picture) {
  std::string out = "P6\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n255\n";
  out.reserve(out.size() + picture.pixels.size() * 3);
  for (std::uint32_t p : picture.pixels) {
    out.push_back(static_cast<char>((p >> 16) & 0xFF));
    out.push_back(static_cast<char>((p >> 8) & 0xFF));
    out.push_back(static_cast<char>(p & 0xFF));
  }
  return out;
}

std::string CursorDump(const Machine& machine) {
  const CursorState& c = machine.video.cursor();
  if (c.Hidden()) return "hidden\n";
  return std::to_string(c.row + 1) + " " + std::to_string(c.col + 1) + " " +
         std::to_string(c.start) + " " + std::to_string(c.end) + "\n";
}

}  // namespace marquee
