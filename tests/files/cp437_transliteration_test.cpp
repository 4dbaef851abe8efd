#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "files/cp437_transliteration.h"

namespace marquee {
namespace {

// Code points beyond the BMP, every 251st with the edges (emoji, CJK extensions, the
// last code point), asked for in the same object as the BMP.
bool InSample(char32_t cp) { return cp <= 0xFFFF || cp % 251 == 0 || cp == 0x1F600 || cp == 0x10FFFF; }

TEST(Cp437Transliteration, RemembersForEveryCodePointExactlyWhatItWorksOut) {
  Cp437Transliteration fresh;
  std::vector<std::pair<char32_t, std::string>> expected;
  for (char32_t cp = 0x80; cp <= 0x10FFFF; ++cp) {
    if (InSample(cp)) expected.emplace_back(cp, fresh.Transliterate(cp));
  }
  Cp437Transliteration remembered;
  // The first answers are worked out and kept; the second ones, asked for in the other
  // order, are read back after every other answer has been added.
  for (const auto& [cp, bytes] : expected) {
    ASSERT_EQ(remembered.Map(cp), bytes) << std::hex << "U+" << static_cast<std::uint32_t>(cp);
  }
  for (auto it = expected.rbegin(); it != expected.rend(); ++it) {
    ASSERT_EQ(remembered.Map(it->first), it->second)
        << std::hex << "U+" << static_cast<std::uint32_t>(it->first) << ", asked again";
  }
}

TEST(Cp437Transliteration, AsciiIsItself) {
  Cp437Transliteration translit;
  for (char32_t cp = 0; cp < 0x80; ++cp) EXPECT_EQ(translit.Map(cp), std::string(1, static_cast<char>(cp)));
}

}  // namespace
}  // namespace marquee
