// Shared pieces of the display tests: the test host (input at chosen machine times,
// every wait recorded), a test font written to a temporary start
// directory, and readers of screen rows through the adapter's own pixel access.
#pragma once


#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "display/font.h"
#include "machine/machine.h"
#include "session.h"
#include "temp_dir.h"
#include "test_host.h"

namespace marquee::display_test {

using testing::OutOfTime;
using testing::Stuck;
using testing::TempDir;
using testing::TestHost;

// The test font: every glyph row distinct, the two undrawn low bits set (so drawing
// them would show), and an empty space glyph.
inline std::uint16_t TestPattern(int glyph, int row) {
  if (glyph == 0) return 0;
  const unsigned bits = (static_cast<unsigned>(glyph) * 37u + static_cast<unsigned>(row) * 11u + 5u) & 0x3FFFu;
  return static_cast<std::uint16_t>((bits << 2) | 3u);
}

inline std::vector<std::uint8_t> FontFileBytes(std::uint16_t length_field,
                                               std::size_t data_bytes,
                                               std::uint8_t marker = kFontMarker) {
  std::vector<std::uint8_t> bytes = {marker, 0x00, 0xA0, 0x00, 0x00,
                                     static_cast<std::uint8_t>(length_field & 0xFF),
                                     static_cast<std::uint8_t>(length_field >> 8)};
  for (std::size_t i = 0; i < data_bytes; ++i) {
    const std::size_t word = i / 2;
    const auto p = TestPattern(static_cast<int>(word % kFontGlyphCount),
                               static_cast<int>(word / kFontGlyphCount));
    // Past the table the data continues with a recognisable filler.
    const std::uint16_t value = word < kFontWords ? p : 0xFFFF;
    bytes.push_back(static_cast<std::uint8_t>(i % 2 == 0 ? value & 0xFF : value >> 8));
  }
  return bytes;
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteTestFont(const std::filesystem::path& dir) {
  WriteFile(dir / kFontFileName, FontFileBytes(static_cast<std::uint16_t>(kFontDataBytes),
                                               kFontDataBytes));
}

// A machine whose start directory D:\ is a temporary directory holding the test font,
// and a session with the settings and start-up values of an ordinary run.
struct DisplayRig {
  explicit DisplayRig(AdapterKind adapter = AdapterKind::Vga, bool mouse = true)
      : machine(MachineConfig{adapter, mouse}), host(machine) {
    host.limit = 600 * kSecond;
    host.stuck_after_polls = 100'000;
    machine.dos.Configure({{'D', dir.root()}}, dir.root());
    WriteTestFont(dir.root());
    session.startup.StartDir = "D:\\";
    session.startup.MousePresent = mouse ? 2 : 0;
    session.startup.VideoClass = adapter == AdapterKind::Cga ? 4 : (adapter == AdapterKind::Ega ? 2 : 1);
    if (session.startup.VideoClass == 4) session.startup.CgaScratchBuffer = machine.memory.Allocate(18002);
    session.settings.DefaultDelay = 30;
    session.settings.RegularMirror = 1;
    session.settings.TextColor = 15;
    session.settings.BackColor = 0;
    session.editor.CurrentLine = kFirstTextLine;
  }

  // Text lines from FirstTextLine on, each a distinct visible text.
  void Script(int lines) {
    for (int i = 0; i < lines; ++i) {
      session.buffer[kFirstTextLine + i] = "Line " + std::to_string(kFirstTextLine + i) + " ~!";
    }
  }

  TempDir dir;
  Machine machine;
  TestHost host;
  Session session;
};

// A screen row as attributes, through the adapter's pixel access.
inline std::vector<int> ScreenRow(const Machine& machine, int y) {
  std::vector<int> row(320);
  for (int x = 0; x < 320; ++x) row[static_cast<std::size_t>(x)] = machine.video.Pixel(x, y);
  return row;
}

// What glyph row r of `line` looks like drawn onto background, worked out pixel by
// pixel from the font's patterns.
inline std::vector<int> ExpectedRow(const LineText& line, int r, int attribute,
                                    std::uint16_t (*pattern)(int, int) = TestPattern) {
  std::vector<int> row(320, 0);
  for (int j = 1; j <= 22; ++j) {
    const int code = static_cast<unsigned char>(line.At(j));
    if (code < 32 || code > 126) continue;
    const std::uint16_t p = pattern(code - 32, r);
    for (int i = 0; i < 14; ++i) {
      if (p & (0x8000 >> i)) row[static_cast<std::size_t>(5 + 14 * (j - 1) + i)] = attribute;
    }
  }
  return row;
}

// Every byte of graphics memory (the four planes and B800), to see that nothing changed.
inline std::vector<std::uint8_t> VideoBytes(const Machine& machine) {
  std::vector<std::uint8_t> bytes;
  for (int p = 0; p < 4; ++p) {
    auto plane = machine.memory.Plane(p);
    bytes.insert(bytes.end(), plane.begin(), plane.end());
  }
  auto colour = machine.memory.Region(Memory::kColorSegment);
  bytes.insert(bytes.end(), colour.begin(), colour.end());
  return bytes;
}

inline std::vector<int> BlankRow() { return std::vector<int>(320, 0); }

}  // namespace marquee::display_test
