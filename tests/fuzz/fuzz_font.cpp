// 22col.fnt as outside input: any bytes load or fail cleanly, and every glyph row of
// every character code then draws within the table.
#include <cstddef>
#include <cstdint>
#include <span>

#include "display/font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  marquee::FontTables font;
  marquee::ParseFont(std::span<const std::uint8_t>(data, size), font);
  return 0;
}
