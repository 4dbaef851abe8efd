#include "script/text_buffer.h"

#include <algorithm>

namespace marquee {

namespace {


std::string Cp437(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s.push_back(static_cast<char>(c));
  return s;
}

std::string Repeat(int code, int n) { return std::string(static_cast<std::size_t>(n), static_cast<char>(code)); }

}  // namespace

void LineText::Assign(std::string_view value) {
  chars_.fill(' ');
  std::copy_n(value.begin(), std::min(value.size(), kLength), chars_.begin());
}

bool LineText::IsBlank() const {
  return std::all_of(chars_.begin(), chars_.end(), [](char c) { return c == ' '; });
}

TextBuffer::TextBuffer() : lines_(kBufferEntries) {}

std::optional<int> TextBuffer::FirstNonBlank() const {
  for (int i = kFirstTextLine; i <= kLastTextLine; ++i) {
    if (!IsBlank(i)) return i;
  }
  return std::nullopt;
}

std::optional<int> TextBuffer::LastNonBlank() const {
  for (int i = kLastTextLine; i >= kFirstTextLine; --i) {
    if (!IsBlank(i)) return i;
  }
  return std::nullopt;
}

void TextBuffer::RemoveLine(int index) {
  if (index < kFirstTextLine || index > kLastTextLine) return;
  auto first = lines_.begin() + (index - 1);
  auto last = lines_.begin() + kLastTextLine;  // one past LastTextLine
  std::move(first + 1, last, first);
  (*this)[kLastTextLine] = LineText{};
}

void TextBuffer::OpenLine(int index) {
  if (index < kFirstTextLine || index > kLastTextLine || BufferFull()) return;
  auto first = lines_.begin() + (index - 1);
  auto last = lines_.begin() + kLastTextLine;
  std::move_backward(first, last - 1, last);
}

void TextBuffer::WriteFrameLines() {
  const std::string fill = Repeat(178, 22);
  for (int i = 1; i <= 7; ++i) (*this)[i] = fill;
  const std::string bar16 = Repeat(205, 16);
  const std::string fill2 = Repeat(178, 2);
  (*this)[8] = fill2 + Cp437({201}) + bar16 + Cp437({187}) + fill2;
  (*this)[9] = fill2 + Cp437({186}) + "    Text Top    " + Cp437({186}) + fill2;
  (*this)[10] = Repeat(205, 2) + Cp437({202}) + bar16 + Cp437({202}) + Repeat(205, 2);
  (*this)[kMaxTextLines + 11] = Repeat(205, 2) + Cp437({203}) + bar16 + Cp437({203}) + Repeat(205, 2);
  (*this)[kMaxTextLines + 12] = fill2 + Cp437({186}) + "    Text End    " + Cp437({186}) + fill2;
  (*this)[kMaxTextLines + 13] = fill2 + Cp437({200}) + bar16 + Cp437({188}) + fill2;
  for (int i = kMaxTextLines + 14; i <= kMaxTextLines + 20; ++i) (*this)[i] = fill;
}

void TextBuffer::Blank(int first, int last) {
  for (int i = std::max(first, 1); i <= std::min(last, kBufferEntries); ++i) (*this)[i] = LineText{};
}

}  // namespace marquee
