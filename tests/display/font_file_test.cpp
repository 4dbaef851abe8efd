// The shipped display font, assets/22col.fnt, as the display needs it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "display/font.h"
#include "host/present/text_drawing.h"

namespace marquee {
namespace {

constexpr int kGlyphs = 95;           // codes 32..126, the standard table
constexpr int kExtendedGlyphs = 129;  // codes 127..255, the extension after it
constexpr int kRows = 33;

std::filesystem::path ShippedFont() {
  const char* dir = std::getenv("MARQUEE_SOURCE_DIR");
  return std::filesystem::path(dir ? dir : ".") / "assets" / "22col.fnt";
}

class ShippedFontFile : public testing::Test {
 protected:
  void SetUp() override {
    const auto path = ShippedFont();
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "cannot open " << path;
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes_.size(), 7u + 6270u + 8514u);
  }

  // Glyph g (code g + 32), row r: word r * 95 + g of the standard table, or word
  // r * 129 + g - 95 of the extension.
  std::uint16_t Pattern(int glyph, int row) const {
    const std::size_t at =
        glyph < kGlyphs ? 7 + 2 * static_cast<std::size_t>(row * kGlyphs + glyph)
                        : 7 + 6270 + 2 * static_cast<std::size_t>(row * kExtendedGlyphs + glyph - kGlyphs);
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes_[at]) |
                                      static_cast<unsigned char>(bytes_[at + 1]) << 8);
  }

  std::vector<char> bytes_;
};

TEST_F(ShippedFontFile, HeaderIsAMemoryImageOfBothTables) {
  EXPECT_EQ(static_cast<unsigned char>(bytes_[0]), 0xFD);
  EXPECT_EQ(static_cast<unsigned char>(bytes_[5]), 0xC0);  // length 14784, little-endian
  EXPECT_EQ(static_cast<unsigned char>(bytes_[6]), 0x39);
}

TEST_F(ShippedFontFile, GlyphsStayInsideTheRowsBothDirectionsShow) {
  for (int g = 0; g < kGlyphs + kExtendedGlyphs; ++g) {
    const int code = g + 32;
    int ink = 0;
    for (int r = 0; r < kRows; ++r) {
      const std::uint16_t p = Pattern(g, r);
      EXPECT_EQ(p & 0x0003, 0) << "code " << code << " row " << r << " uses bits 1..0";
      if (r == 0 || r == kRows - 1) {
        EXPECT_EQ(p, 0) << "code " << code << " row " << r;
      }
      ink += p != 0;
    }
    if (code == ' ' || code == 255) {  // the space and the no-break space
      EXPECT_EQ(ink, 0) << "code " << code << " is not blank";
    } else {
      EXPECT_GT(ink, 0) << "code " << code << " is blank";
    }
  }
}

TEST_F(ShippedFontFile, GlyphsAreDistinctAndShareABaseline) {
  auto rows = [&](int c) {
    std::vector<std::uint16_t> v;
    for (int r = 0; r < kRows; ++r) v.push_back(Pattern(c - 32, r));
    return v;
  };
  auto last_row = [&](int c) {
    int last = -1;
    for (int r = 0; r < kRows; ++r) {
      if (Pattern(c - 32, r) != 0) last = r;
    }
    return last;
  };
  for (int a = 33; a < 127; ++a) {
    for (int b = a + 1; b < 127; ++b) {
      EXPECT_NE(rows(static_cast<char>(a)), rows(static_cast<char>(b)))
          << "'" << static_cast<char>(a) << "' and '" << static_cast<char>(b) << "' look alike";
    }
  }
  for (const char c : {'A', 'E', 'H', 'Z', 'a', 'x', 'm'}) EXPECT_EQ(last_row(c), last_row('H')) << c;
  for (const char c : {'g', 'p', 'q', 'y'}) EXPECT_GT(last_row(c), last_row('H')) << c;
  // The accented letters of code page 437 stand on the same baseline, apart from their
  // base letters: é (130) e, ï (139) i, Ä (142) A, Ñ (165) N, ß (225) and the rest.
  for (const auto& [accented, base] : {std::pair{130, 'e'}, {139, 'i'}, {142, 'A'}, {165, 'N'},
                                       {129, 'u'}, {138, 'e'}, {148, 'o'}, {225, 'B'}}) {
    EXPECT_NE(rows(accented), rows(base)) << accented;
    EXPECT_EQ(last_row(accented), last_row(base)) << accented;
  }
  for (int a = 128; a < 255; ++a) {
    for (int b = a + 1; b < 255; ++b) {
      if (a == 0xF9 && b == 0xFA) continue;  // ∙ and · are one dot in every font
      EXPECT_NE(rows(a), rows(b)) << "codes " << a << " and " << b << " look alike";
    }
  }
}

TEST_F(ShippedFontFile, TheDisplayLoadsIt) {
  FontTables font;
  ASSERT_EQ(LoadFontFile(ShippedFont(), font), FontStatus::Loaded);
  for (int g = 0; g < kGlyphs + kExtendedGlyphs; ++g) {
    for (int r = 0; r < kRows; ++r) ASSERT_EQ(font.Pattern(g, r), Pattern(g, r)) << g << " " << r;
  }
}

// The front-end draws crisp text by default only for the shipped font, which it knows by
// this digest: a font made anew must bring the constant with it.
TEST_F(ShippedFontFile, ItsDigestIsTheOneTheFrontEndKnows) {
  FontTables font;
  ASSERT_EQ(LoadFontFile(ShippedFont(), font), FontStatus::Loaded);
  EXPECT_EQ(FontDigest(font), kShippedFontDigest) << std::hex << FontDigest(font);
  // One pixel of one glyph makes it another font.
  font.FontGlyphs[5 * kGlyphs + ('A' - 32)] ^= 0x0100;
  EXPECT_NE(FontDigest(font), kShippedFontDigest);
}

}  // namespace
}  // namespace marquee
