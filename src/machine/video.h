// The video adapter: its kind (which decides what the probes answer and which modes
// exist), the current mode with its memory layout, the palette and the text cursor,
// and the BIOS services the program uses (mode set, page copy, cursor, teletype text).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "machine/bios_data.h"
#include "machine/clock.h"
#include "machine/memory.h"
#include "machine/panning.h"
#include "machine/types.h"
#include "machine/video_layout.h"

namespace marquee {

// BIOS mode numbers the program uses.
namespace mode {
constexpr std::uint8_t kColorText = 0x03;
constexpr std::uint8_t kMonoText = 0x07;
constexpr std::uint8_t kCga4Color = 0x04;   // 320 x 200, 4 colours, interleaved at B800
constexpr std::uint8_t kCga2Color = 0x06;   // 640 x 200, 2 colours, interleaved at B800
constexpr std::uint8_t kEga16Color = 0x0D;  // 320 x 200, 16 colours, planar at A000
constexpr std::uint8_t kEgaHigh = 0x10;     // 640 x 350, 16 colours, planar at A000
}  // namespace mode

// The bytes of video memory the current mode shows: page 0 in text mode, the rows of
// each plane in the planar modes, the rows of each bank in the interleaved ones.
struct VisibleMemory {
  std::array<std::span<const std::uint8_t>, 4> parts;
  int count = 0;
};

struct CursorState {
  int row = 0;  // 0-based cell of page 0
  int col = 0;
  std::uint8_t start = 6;  // scan lines; bit 5 of the start line hides the cursor
  std::uint8_t end = 7;
  bool Hidden() const { return (start & 0x20) != 0; }
};

// Answers of the EGA information call (interrupt 10h, AH 12h, BL 10h).
struct EgaInformation {
  std::uint8_t bl = 0x10;  // unchanged (0x10) when no EGA answers
  std::uint8_t bh = 0;     // 0 colour display, 1 monochrome display
};

class Video {
 public:
  Video(AdapterKind adapter, Memory& memory, BiosData& bios, Clock& clock);

  AdapterKind adapter() const { return adapter_; }

  // Probes.
  std::uint8_t ReadDisplayCombination() const;  // AL after AX=1A00h: 0x1A when supported
  EgaInformation ReadEgaInformation() const;

  // False (and nothing changes) when the adapter has no such mode. The colour text
  // mode on a monochrome adapter gives its monochrome text mode. A mode set clears the
  // mode's memory, resets the palette and the cursor, and updates the BIOS data and
  // the clock's line rate.
  bool SetMode(std::uint8_t mode);
  bool HasMode(std::uint8_t mode) const;
  std::uint8_t mode() const { return mode_; }
  bool IsText() const { return mode_ == mode::kColorText || mode_ == mode::kMonoText; }
  int Width() const;   // pixels (graphics) or cells x 8 (text)
  int Height() const;  // pixels (graphics) or cells x 16 (text)
  // Colours a pixel can take in the current graphics mode (16, 4 or 2).
  int ColourCount() const;

  // Palette: entry `attribute` (0..15) shows standard colour `colour` (0..15).
  void SetPaletteEntry(int attribute, int colour);
  int PaletteEntry(int attribute) const;

  // Text mode.
  std::uint16_t TextSegment() const;
  void CopyTextPage(int from, int to);
  void ClearScreen();  // text: blank cells in attribute 7; graphics: background

  void SetCursorPosition(int row, int col);
  void SetCursorShape(std::uint8_t start, std::uint8_t end);
  const CursorState& cursor() const { return cursor_; }

  // Graphics modes: the bytes of one pixel row, and where row y (0 .. Height() - 1)
  // starts in the mode's memory (in each plane, or in the memory at B800).
  int RowBytes() const;
  std::size_t RowOffset(int y) const;
  // What a picture of the screen depends on in memory (with the mode, palette and
  // cursor): a copy of it tells whether the screen changed.
  VisibleMemory Visible() const;

  // Graphics modes: one pixel by colour attribute, in the mode's layout.
  void SetPixel(int x, int y, int colour);
  int Pixel(int x, int y) const;

  // Teletype output at the cursor: characters are drawn in the cells of the current
  // mode (in graphics modes with the glyph shapes of the mode's cell size, in
  // `colour`); CR and LF move the cursor; the screen scrolls up at the bottom.
  void WriteTeletype(std::string_view cp437_text, std::uint8_t colour);

  Memory& memory() { return memory_; }
  const Memory& memory() const { return memory_; }

  // How the prompter display's text area moves; cleared by every mode set.
  Panning& panning() { return panning_; }
  const Panning& panning() const { return panning_; }
  // Scan lines of a text cell on this adapter, which the cursor's shape counts in.
  int CellScanLines() const;

 private:
  void ClearModeMemory();
  void TeletypeChar(std::uint8_t ch, std::uint8_t colour);
  void DrawCell(int row, int col, std::uint8_t ch, std::uint8_t colour);
  void ScrollUp();
  int TextRows() const { return video_layout::kTextRows; }
  int TextColumns() const { return bios_.columns; }

  AdapterKind adapter_;
  Memory& memory_;
  BiosData& bios_;
  Clock& clock_;
  std::uint8_t mode_ = mode::kColorText;
  std::array<int, 16> palette_{};
  CursorState cursor_;
  Panning panning_;
};

// The sixteen standard colours as 0xRRGGBB.
std::uint32_t StandardColourRgb(int colour);

}  // namespace marquee
