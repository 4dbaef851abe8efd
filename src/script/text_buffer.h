// The whole script: one array of fixed 22-character lines, with frame lines around the
// text region so that the editor's window never needs a special case at either end.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marquee {

// Exactly 22 characters of code page 437; no terminator, no length.
class LineText {
 public:
  static constexpr std::size_t kLength = 22;

  LineText() { chars_.fill(' '); }
  // Keeps the first 22 characters of a longer value, fills a shorter one with blanks.
  explicit LineText(std::string_view value) { Assign(value); }
  LineText& operator=(std::string_view value) {
    Assign(value);
    return *this;
  }

  std::string_view view() const { return {chars_.data(), kLength}; }
  std::string str() const { return std::string(view()); }
  // 1-based position.
  char At(int position) const { return chars_[static_cast<std::size_t>(position - 1)]; }
  void Set(int position, char c) { chars_[static_cast<std::size_t>(position - 1)] = c; }
  bool IsBlank() const;

  friend bool operator==(const LineText&, const LineText&) = default;

 private:
  void Assign(std::string_view value);
  std::array<char, kLength> chars_{};
};

constexpr int kMaxTextLines = 9999;
constexpr int kFirstTextLine = 11;
constexpr int kLastTextLine = kMaxTextLines + 10;
constexpr int kBufferEntries = kMaxTextLines + 55;

class TextBuffer {
 public:
  TextBuffer();  // every entry BlankLine

  // Entries 1..kBufferEntries.
  LineText& operator[](int index) { return lines_[static_cast<std::size_t>(index - 1)]; }
  const LineText& operator[](int index) const {
    return lines_[static_cast<std::size_t>(index - 1)];
  }

  bool IsBlank(int index) const { return (*this)[index].IsBlank(); }
  bool BufferFull() const { return !IsBlank(kLastTextLine); }
  std::optional<int> FirstNonBlank() const;
  std::optional<int> LastNonBlank() const;
  void RemoveLine(int index);
  // Only while BufferFull is false; entry `index` keeps its content until the caller
  // stores the new line into it.
  void OpenLine(int index);

  // The twenty frame lines above and below the text region.
  void WriteFrameLines();
  // Entries first..last become BlankLine.
  void Blank(int first, int last);

 private:
  std::vector<LineText> lines_;
};

}  // namespace marquee
