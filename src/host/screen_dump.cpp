/*
 * Turns the machine's screen into text, hex or image bytes and writes them to files. The string
 * builders leave the machine as it is; WriteScreenDump chooses among them by video mode, while
 * WriteAidsDump renders, scales and draws the aids itself. Both send their bytes through
 * WriteFile, which words the error.
 */
#include "host/screen_dump.h"

#include <cstdio>

#include "host/output_file.h"
#include "host/reading_aids.h"
#include "host/render.h"
#include "machine/cp437.h"

namespace marquee {

namespace {

// 25 rows of 80 cells, two bytes a cell, make 4000: the character first, then its attribute. The
// span views the machine's own memory, so it must not outlive it.
std::span<const std::uint8_t> VisiblePage(const Machine& machine) {
  return machine.memory.Region(machine.video.TextSegment()).first(4000);
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes, std::string* error) {
  std::string reason;
  if (WriteWholeFile(path, bytes, &reason)) return true;
  if (error) *error = "cannot write " + path.string() + ": " + reason;
  return false;
}

}  // namespace

std::string TextDump(const Machine& machine) {
  auto page = VisiblePage(machine);
  std::string out;
  for (int row = 0; row < 25; ++row) {
    std::string line;
    for (int col = 0; col < 80; ++col) {
      const std::uint8_t ch = page[static_cast<std::size_t>(2 * (row * 80 + col))];
      // A zero byte becomes a space, so no NUL reaches the text and the row keeps its 80
      // characters.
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
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) {
      // The attribute is the odd byte: row 1, column 2 reads offset 2 * 82 + 1 = 165.
      std::snprintf(hex, sizeof hex, "%02X", page[static_cast<std::size_t>(2 * (row * 80 + col) + 1)]);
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
    // Red, green, blue from the top down: 0x00AA5500 gives AA 55 00, and the highest byte is
    // dropped.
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

bool WriteAidsDump(const Machine& machine, const std::filesystem::path& dir,
                   const std::string& name, std::string* error) {
  Picture screen;
  RenderScreen(machine, RenderOptions{true, false}, screen);
  Picture picture;
  ScaleForAids(screen, picture);
  DrawReadingAids(machine.prompter, machine.clock.Now(), ReadingAids::kDefaultMarkerRow, picture);
  return WriteFile(dir / (name + ".ppm"), PictureToPpm(picture), error);
}

bool WriteScreenDump(const Machine& machine, const std::filesystem::path& dir,
                     const std::string& name, std::string* error) {
  // Suffixes are appended, not swapped in, so a name like "a.b" gives "a.b.txt".
  const std::filesystem::path base = dir / name;
  bool ok = true;
  if (machine.video.IsText()) {
    ok = WriteFile(base.string() + ".txt", TextDump(machine), error) &&
         WriteFile(base.string() + ".attr", AttributeDump(machine), error);
  } else {
    ok = WriteFile(base.string() + ".ppm", PpmDump(machine), error);
  }
  // After a failed write the cursor file is skipped; files already written stay.
  return ok && WriteFile(base.string() + ".cursor", CursorDump(machine), error);
}

}  // namespace marquee
