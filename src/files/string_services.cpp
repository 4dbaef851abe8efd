#include "files/string_services.h"

#include <algorithm>
#include <array>

#include "machine/dos_names.h"
#include "screen/device_services.h"

namespace marquee {

std::int16_t RINSTR(std::string_view text, std::string_view pattern) {
  std::string reversed_text(text);
  std::string reversed_pattern(pattern);
  ReverseString(reversed_text);
  ReverseString(reversed_pattern);
  const auto found = reversed_text.find(reversed_pattern);
  if (found == std::string::npos) return 0;
  const auto k = static_cast<long>(found) + 1;
  return static_cast<std::int16_t>(static_cast<long>(text.size()) -
                                   static_cast<long>(pattern.size()) - k + 2);
}

namespace {

bool LessIgnoringCase(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(dos_names::UpperAscii(a[i]));
    const auto cb = static_cast<unsigned char>(dos_names::UpperAscii(b[i]));
    if (ca != cb) return ca < cb;
  }
  return a.size() < b.size();
}

}  // namespace

void SORTST(std::span<std::string> elements, bool case_sensitive) {
  const long n = static_cast<long>(elements.size());
  if (n < 2) return;
  const bool by_code = case_sensitive;
  auto less = [by_code](const std::string& a, const std::string& b) {
    return by_code ? a < b : LessIgnoringCase(a, b);
  };
  // Lists longer than a 16-bit count never come here; for them the 16 slots could not
  // be promised, so they take the library's sort with the same order.
  if (n > 65535) {
    std::sort(elements.begin(), elements.end(), less);
    return;
  }
  auto at = [&elements](long index) -> std::string& {
    return elements[static_cast<std::size_t>(index - 1)];
  };
  struct Range {
    long lo;
    long hi;
  };
  std::array<Range, 16> stack{};
  std::size_t pending = 0;
  stack[pending++] = {1, n};
  while (pending > 0) {
    auto [lo, hi] = stack[--pending];
    while (lo < hi) {
      long i = lo;
      long j = hi;
      const std::string pivot = at((lo + hi) / 2);
      do {
        while (less(at(i), pivot)) ++i;
        while (less(pivot, at(j))) --j;
        if (j >= i) {
          std::swap(at(i), at(j));
          ++i;
          --j;
        }
      } while (j >= i);
      if (j - lo < hi - i) {
        if (i < hi) stack[pending++] = {i, hi};
        hi = j;
      } else {
        if (lo < j) stack[pending++] = {lo, j};
        lo = i;
      }
    }
  }
}

}  // namespace marquee
