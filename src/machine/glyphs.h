// Character shapes of code page 437, made at build time from fonts that Debian ships
// and compiled in: 8 x 16 for text mode, 8 x 14 and 8 x 8 for text drawn in the cells
// of the graphics modes. Each row is one byte, bit 7 the leftmost pixel.
#pragma once

#include <cstdint>
#include <span>

namespace marquee::glyphs {

std::span<const std::uint8_t, 16> Text8x16(std::uint8_t code);
std::span<const std::uint8_t, 14> Cell8x14(std::uint8_t code);
std::span<const std::uint8_t, 8> Cell8x8(std::uint8_t code);

}  // namespace marquee::glyphs
