#include "machine/screen_picture.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "machine/glyphs.h"

namespace marquee {

namespace {

using namespace video_layout;

void RenderText(const Machine& machine, const RenderOptions& options, Picture& picture) {
  const Video& video = machine.video;
  auto region = machine.memory.Region(video.TextSegment());
  for (int row = 0; row < kTextRows; ++row) {
    for (int col = 0; col < kTextColumns; ++col) {
      const std::size_t cell = TextCellOffset(row, col);
      const std::uint8_t ch = region[cell];
      const std::uint8_t attr = region[cell + 1];
      const std::uint32_t bg = StandardColourRgb(video.PaletteEntry((attr >> 4) & 7));
      const bool hidden = (attr & 0x80) && !options.blink_on;
      const std::uint32_t fg = hidden ? bg : StandardColourRgb(video.PaletteEntry(attr & 15));
      const auto shape = glyphs::Text8x16(ch);
      for (int y = 0; y < kTextCellHeight; ++y) {
        const std::uint8_t bits = shape[static_cast<std::size_t>(y)];
        std::uint32_t* out = &picture.pixels[static_cast<std::size_t>(
            (row * kTextCellHeight + y) * kTextPictureWidth + col * kTextCellWidth)];
        for (int x = 0; x < kTextCellWidth; ++x) out[x] = (bits & (0x80 >> x)) ? fg : bg;
      }
    }
  }
  const CursorState& cursor = video.cursor();
  if (!options.show_cursor || !options.blink_on || cursor.Hidden()) return;
  const int lines = video.CellScanLines();
  const int first = cursor.start & 0x1F;
  const int last = cursor.end & 0x1F;
  if (first > last || first >= lines) return;
  const int y0 = first * kTextCellHeight / lines;
  const int y1 = std::min(kTextCellHeight, (std::min(last, lines - 1) + 1) * kTextCellHeight / lines);
  const std::size_t cell = TextCellOffset(cursor.row, cursor.col);
  const std::uint32_t colour = StandardColourRgb(video.PaletteEntry(region[cell + 1] & 15));
  for (int y = y0; y < y1; ++y) {
    std::uint32_t* out = &picture.pixels[static_cast<std::size_t>(
        (cursor.row * kTextCellHeight + y) * kTextPictureWidth + cursor.col * kTextCellWidth)];
    std::fill(out, out + kTextCellWidth, colour);
  }
}

// The eight bits of a plane's byte spread over eight bytes, the leftmost pixel (bit 7)
// in the lowest byte: 0 or 1 in each.
constexpr std::array<std::uint64_t, 256> MakeSpread() {
  std::array<std::uint64_t, 256> table{};
  for (int b = 0; b < 256; ++b) {
    std::uint64_t v = 0;
    for (int k = 0; k < 8; ++k) v |= static_cast<std::uint64_t>((b >> (7 - k)) & 1) << (8 * k);
    table[static_cast<std::size_t>(b)] = v;
  }
  return table;
}
constexpr std::array<std::uint64_t, 256> kSpread = MakeSpread();

// Decodes the graphics memory row by row in the mode's own layout (far cheaper than a
// pixel at a time, which matters at the window's frame rate).
void RenderGraphics(const Machine& machine, Picture& picture) {
  const Video& video = machine.video;
  std::array<std::uint32_t, 16> colours{};
  for (int i = 0; i < 16; ++i) colours[static_cast<std::size_t>(i)] = StandardColourRgb(video.PaletteEntry(i));
  const int width = picture.width;
  const auto bytes_per_row = static_cast<std::size_t>(video.RowBytes());
  const std::uint8_t m = video.mode();
  for (int y = 0; y < picture.height; ++y) {
    std::uint32_t* out = &picture.pixels[static_cast<std::size_t>(y * width)];
    const std::size_t start = video.RowOffset(y);
    if (m == mode::kEga16Color || m == mode::kEgaHigh) {
      const auto p0 = machine.memory.Plane(0).subspan(start, bytes_per_row);
      const auto p1 = machine.memory.Plane(1).subspan(start, bytes_per_row);
      const auto p2 = machine.memory.Plane(2).subspan(start, bytes_per_row);
      const auto p3 = machine.memory.Plane(3).subspan(start, bytes_per_row);
      // The four planes' bytes give eight colour numbers at once, one a byte.
      for (std::size_t i = 0; i < bytes_per_row; ++i) {
        const std::uint64_t c = kSpread[p0[i]] | (kSpread[p1[i]] << 1) | (kSpread[p2[i]] << 2) |
                                (kSpread[p3[i]] << 3);
        for (int k = 0; k < 8; ++k) *out++ = colours[(c >> (8 * k)) & 15];
      }
      continue;
    }
    const auto row = machine.memory.Region(Memory::kColorSegment).subspan(start, bytes_per_row);
    for (std::size_t i = 0; i < bytes_per_row; ++i) {
      if (m == mode::kCga4Color) {
        for (int shift = 6; shift >= 0; shift -= 2) *out++ = colours[static_cast<std::size_t>((row[i] >> shift) & 3)];
      } else {
        for (int bit = 7; bit >= 0; --bit) *out++ = colours[static_cast<std::size_t>((row[i] >> bit) & 1)];
      }
    }
  }
}

}  // namespace

bool BlinkPhaseOn(Nanos t) { return (t / (267 * kMillisecond)) % 2 == 0; }

void RenderScreen(const Machine& machine, const RenderOptions& options, Picture& picture) {
  picture.width = machine.video.Width();
  picture.height = machine.video.Height();
  picture.pixels.assign(static_cast<std::size_t>(picture.width * picture.height), 0);
  if (machine.video.IsText()) {
    RenderText(machine, options, picture);
  } else {
    RenderGraphics(machine, picture);
  }
}

}  // namespace marquee
