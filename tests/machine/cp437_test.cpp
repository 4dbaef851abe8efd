#include "machine/cp437.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace marquee::cp437 {
namespace {

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (const int v : values) s += static_cast<char>(static_cast<unsigned char>(v));
  return s;
}

TEST(Cp437, EveryVisibleCodeRoundTripsThroughUnicode) {
  for (int code = 1; code < 256; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    const auto back = FromUnicode(ToUnicode(c));
    ASSERT_TRUE(back.has_value()) << code;
    EXPECT_EQ(*back, c) << code;
  }
  EXPECT_EQ(ToUnicode(0), U' ');  // code 0 shows as a blank
}

TEST(Cp437, KnownCharacters) {
  struct Case {
    int code;
    char32_t cp;
  };
  const Case cases[] = {
      {'A', U'A'},      {'~', U'~'},      {1, U'\u263A'},   {24, U'\u2191'},  {25, U'\u2193'},
      {26, U'\u2192'},  {27, U'\u2190'},  {127, U'\u2302'}, {130, U'\u00E9'}, {128, U'\u00C7'},
      {154, U'\u00DC'}, {176, U'\u2591'}, {177, U'\u2592'}, {178, U'\u2593'}, {179, U'\u2502'},
      {196, U'\u2500'}, {201, U'\u2554'}, {205, U'\u2550'}, {186, U'\u2551'}, {188, U'\u255D'},
      {218, U'\u250C'}, {217, U'\u2518'}, {219, U'\u2588'}, {225, U'\u00DF'}, {227, U'\u03C0'},
      {230, U'\u00B5'}, {248, U'\u00B0'}, {254, U'\u25A0'}, {255, U'\u00A0'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToUnicode(static_cast<std::uint8_t>(c.code)), c.cp) << c.code;
    EXPECT_EQ(FromUnicode(c.cp), static_cast<std::uint8_t>(c.code)) << c.code;
  }
}

TEST(Cp437, ControlCodePointsKeepTheirBytesAndOthersHaveNoCode) {
  EXPECT_EQ(FromUnicode(U'\n'), 10);
  EXPECT_EQ(FromUnicode(U'\u007F'), 127);
  EXPECT_EQ(FromUnicode(U'\u20AC'), std::nullopt);  // euro sign
  EXPECT_EQ(FromUnicode(U'\u00E3'), std::nullopt);  // a with tilde
  EXPECT_EQ(FromUnicode(U'\U0001F600'), std::nullopt);
}

TEST(Cp437, Utf8BothWays) {
  const std::string cp437 = Bytes({'C', 'a', 'f', 130, ' ', 178, 201, 205, 187, 24});
  const std::string utf8 = "Caf\u00E9 \u2593\u2554\u2550\u2557\u2191";
  EXPECT_EQ(ToUtf8(cp437), utf8);
  EXPECT_EQ(FromUtf8(utf8), cp437);

  std::string all;
  for (int code = 1; code < 256; ++code) all += static_cast<char>(static_cast<unsigned char>(code));
  EXPECT_EQ(FromUtf8(ToUtf8(all)), all);
}

TEST(Cp437, FromUtf8DropsWhatHasNoCode) {
  EXPECT_EQ(FromUtf8("a\u20ACb\U0001F600c"), "abc");
}

TEST(Cp437, InvalidUtf8BytesAreSkipped) {
  struct Case {
    std::string in;
    std::u32string decoded;
  };
  const Case cases[] = {
      {Bytes({'a', 0x80, 'b'}), U"ab"},                  // stray continuation byte
      {Bytes({'a', 0xC3}), U"a"},                        // cut short at the end
      {Bytes({0xE2, 0x96, 'x'}), U"x"},                  // cut short in the middle
      {Bytes({0xC0, 0xAF, 'y'}), U"y"},                  // overlong '/'
      {Bytes({0xE0, 0x80, 0xAF}), U""},                  // overlong, three bytes
      {Bytes({0xED, 0xA0, 0x80, 'z'}), U"z"},            // surrogate
      {Bytes({0xF4, 0x90, 0x80, 0x80}), U""},            // above U+10FFFF
      {Bytes({0xFF, 0xFE, 'q'}), U"q"},                  // bytes never used
      {Bytes({0xC3, 0xA9, 0xC3}), U"\u00E9"},            // valid, then cut short
      {Bytes({0xF0, 0x9F, 0x98, 0x80}), U"\U0001F600"},  // four bytes
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.in), c.decoded) << testing::PrintToString(c.in);
  EXPECT_EQ(FromUtf8(Bytes({'a', 0xC3, 0xA9, 0xE9, 'b'})), Bytes({'a', 130, 'b'}));
}

}  // namespace
}  // namespace marquee::cp437
