#include "display/video_rows.h"

#include <cstddef>

namespace marquee {

namespace {

bool RowOnScreen(int y) { return y >= 0 && y < kDisplayHeight; }

// Each bit of a byte doubled: the two-bit pixels of the 4-colour screen in attribute 3.
constexpr std::array<std::uint16_t, 256> MakeDoubledBits() {
  std::array<std::uint16_t, 256> table{};
  for (unsigned b = 0; b < 256; ++b) {
    unsigned out = 0;
    for (unsigned bit = 0; bit < 8; ++bit) {
      if (b & (1u << bit)) out |= 3u << (2 * bit);
    }
    table[b] = static_cast<std::uint16_t>(out);
  }
  return table;
}

constexpr std::array<std::uint16_t, 256> kDoubledBits = MakeDoubledBits();

constexpr std::array<std::uint8_t, 256> MakeReversedBits() {
  std::array<std::uint8_t, 256> table{};
  for (unsigned b = 0; b < 256; ++b) {
    unsigned out = 0;
    for (unsigned bit = 0; bit < 8; ++bit) {
      if (b & (1u << bit)) out |= 1u << (7 - bit);
    }
    table[b] = static_cast<std::uint8_t>(out);
  }
  return table;
}

constexpr std::array<std::uint8_t, 256> kReversedBits = MakeReversedBits();

}  // namespace

PixelRowMask MirroredRow(const PixelRowMask& mask) {
  // 320 is a whole number of bytes, so the row turns byte by byte.
  PixelRowMask out{};
  for (std::size_t i = 0; i < mask.size(); ++i) out[mask.size() - 1 - i] = kReversedBits[mask[i]];
  return out;
}

void PaintRowColour16(Memory& memory, int y, const PixelRowMask& mask) {
  if (!RowOnScreen(y)) return;
  const std::size_t start = Colour16RowOffset(y);
  // Attribute 15 has all four plane bits set, so every plane gets the same bits.
  for (int p = 0; p < Memory::kPlanes; ++p) {
    auto plane = memory.Plane(p);
    for (std::size_t i = 0; i < mask.size(); ++i) {
      plane[start + i] = static_cast<std::uint8_t>(plane[start + i] | mask[i]);
    }
  }
  memory.NoteVideoStore();
}

void PaintRowColour4(Memory& memory, int y, const PixelRowMask& mask) {
  if (!RowOnScreen(y)) return;
  auto region = memory.Region(Memory::kColorSegment);
  const std::size_t start = Colour4RowOffset(y);
  for (std::size_t i = 0; i < mask.size(); ++i) {
    const std::uint16_t pixels = kDoubledBits[mask[i]];
    region[start + 2 * i] = static_cast<std::uint8_t>(region[start + 2 * i] | (pixels >> 8));
    region[start + 2 * i + 1] =
        static_cast<std::uint8_t>(region[start + 2 * i + 1] | (pixels & 0xFF));
  }
  memory.NoteVideoStore();
}

void PaintRow(Memory& memory, DisplayScreen screen, int y, const PixelRowMask& mask) {
  if (screen == DisplayScreen::Colour16) {
    PaintRowColour16(memory, y, mask);
  } else {
    PaintRowColour4(memory, y, mask);
  }
}

void ClearRowColour16(Memory& memory, int y) {
  if (!RowOnScreen(y)) return;
  const std::size_t start = Colour16RowOffset(y);
  for (int p = 0; p < Memory::kPlanes; ++p) {
    auto plane = memory.Plane(p);
    for (int i = 0; i < kColour16RowBytes; ++i) plane[start + static_cast<std::size_t>(i)] = 0;
  }
  memory.NoteVideoStore();
}

}  // namespace marquee
