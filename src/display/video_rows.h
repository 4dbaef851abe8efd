// The two graphics screens of the prompter display and the one thing the display ever
// paints: a pixel row of text onto background. Each memory layout has its own helper,
// taking the memory as an argument, so that each can be checked against the video
// adapter's own pixel access.
#pragma once

#include <array>
#include <cstdint>

#include "machine/memory.h"
#include "machine/video_layout.h"

namespace marquee {

enum class DisplayScreen {
  Colour16,  // mode 0Dh: four planes at A000, 40 bytes a row
  Colour4,   // mode 04h: two interleaved banks at B800, 80 bytes a row
};

constexpr int kDisplayWidth = 320;
constexpr int kDisplayHeight = 200;

// The text attribute of each screen: the highest one.
constexpr int TextAttribute(DisplayScreen screen) {
  return screen == DisplayScreen::Colour16 ? 15 : 3;
}

// One pixel row of 320 pixels as bits: byte 0 bit 7 is x = 0.
using PixelRowMask = std::array<std::uint8_t, kDisplayWidth / 8>;

// The row turned left to right: pixel x goes to x' = 319 - x. The prompter display shows
// a mirrored picture this way for a beam-splitter glass.
PixelRowMask MirroredRow(const PixelRowMask& mask);

// Sets the pixels of row y whose mask bit is 1 to the text attribute and leaves the
// others as they are. Rows outside 0..199 are ignored.
void PaintRowColour16(Memory& memory, int y, const PixelRowMask& mask);
void PaintRowColour4(Memory& memory, int y, const PixelRowMask& mask);
void PaintRow(Memory& memory, DisplayScreen screen, int y, const PixelRowMask& mask);

// Sets every pixel of row y to background (attribute 0).
void ClearRowColour16(Memory& memory, int y);

// Bytes of a pixel row, and where row y starts: in each plane of the 16-colour screen,
// and in the interleaved banks of the 4-colour screen.
constexpr int kColour16RowBytes = video_layout::kPlanarRowBytes320;
constexpr int kColour4RowBytes = video_layout::kInterleavedRowBytes;
constexpr std::uint16_t Colour16RowOffset(int y) {
  return static_cast<std::uint16_t>(kColour16RowBytes * y);
}
constexpr std::uint16_t Colour4RowOffset(int y) { return video_layout::InterleavedRowOffset(y); }

}  // namespace marquee
