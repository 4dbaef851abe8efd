#include <array>
#include "machine/glyphs.h"
namespace marquee::glyphs {
namespace { const std::array<std::uint8_t, 16> kEmpty{}; }
std::span<const std::uint8_t, 16> Text8x16(std::uint8_t) { return std::span<const std::uint8_t, 16>(kEmpty.data(), 16); }
std::span<const std::uint8_t, 14> Cell8x14(std::uint8_t) { return std::span<const std::uint8_t, 14>(kEmpty.data(), 14); }
std::span<const std::uint8_t, 8> Cell8x8(std::uint8_t) { return std::span<const std::uint8_t, 8>(kEmpty.data(), 8); }
}
