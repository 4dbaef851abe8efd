// Any text file as outside input to the decoding and the conversion into 22-character
// lines.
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

// The input in two chunks, split where its first byte says, so that characters
// split between reads are exercised too.
class SplitSource final : public marquee::TextSource {
 public:
  explicit SplitSource(std::string_view bytes) : bytes_(bytes) {
    cut_ = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % bytes.size();
  }
  std::string_view Read() override {
    while (reads_ < 2) {
      const std::string_view part = reads_++ == 0 ? bytes_.substr(0, cut_) : bytes_.substr(cut_);
      if (!part.empty()) return part;
    }
    return {};
  }
  bool Restart() override {
    reads_ = 0;
    return true;
  }
  bool failed() const override { return false; }

 private:
  std::string_view bytes_;
  std::size_t cut_ = 0;
  int reads_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Discard lines;
  marquee::TextConverter converter(lines, marquee::kLastTextLine, nullptr);
  SplitSource source(std::string_view(reinterpret_cast<const char*>(data), size));
  marquee::ConvertSource(source, converter);
  return 0;
}
