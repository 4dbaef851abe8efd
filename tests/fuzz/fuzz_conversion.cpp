// Any text file as outside input to the conversion into 22-character lines.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/text_conversion.h"

namespace {

class Discard final : public marquee::ConvertedLines {
 public:
  void Store(std::int64_t, std::string_view text) override {
    if (text.size() > marquee::LineText::kLength) __builtin_trap();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Discard lines;
  marquee::TextConverter converter(lines, marquee::kLastTextLine, nullptr);
  converter.Feed(std::string_view(reinterpret_cast<const char*>(data), size));
  converter.Finish();
  return 0;
}
