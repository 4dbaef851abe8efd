// The shipped display font, assets/22col.fnt, as the display needs it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "display/font.h"

namespace marquee {
namespace {

constexpr int kGlyphs = 95;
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
    ASSERT_EQ(bytes_.size(), 7u + 6270u);
  }

  // Word r * 95 + g of the data: glyph g (code g + 32), row r.
  std::uint16_t Pattern(int glyph, int row) const {
    const std::size_t at = 7 + 2 * static_cast<std::size_t>(row * kGlyphs + glyph);
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes_[at]) |
                                      static_cast<unsigned char>(bytes_[at + 1]) << 8);
  }

  std::vector<char> bytes_;
};

TEST_F(ShippedFontFile, HeaderIsAMemoryImageOfTheWholeTable) {
  EXPECT_EQ(static_cast<unsigned char>(bytes_[0]), 0xFD);
  EXPECT_EQ(static_cast<unsigned char>(bytes_[5]), 0x7E);  // length 6270, little-endian
  EXPECT_EQ(static_cast<unsigned char>(bytes_[6]), 0x18);
}

TEST_F(ShippedFontFile, GlyphsStayInsideTheRowsBothDirectionsShow) {
  for (int g = 0; g < kGlyphs; ++g) {
    const char code = static_cast<char>(g + 32);
    int ink = 0;
    for (int r = 0; r < kRows; ++r) {
      const std::uint16_t p = Pattern(g, r);
      EXPECT_EQ(p & 0x0003, 0) << "'" << code << "' row " << r << " uses bits 1..0";
      if (r == 0 || r == kRows - 1) {
        EXPECT_EQ(p, 0) << "'" << code << "' row " << r;
      }
      ink += p != 0;
    }
    if (code == ' ') {
      EXPECT_EQ(ink, 0) << "the space is not blank";
    } else {
      EXPECT_GT(ink, 0) << "'" << code << "' is blank";
    }
  }
}

TEST_F(ShippedFontFile, GlyphsAreDistinctAndShareABaseline) {
  auto rows = [&](char c) {
    std::vector<std::uint16_t> v;
    for (int r = 0; r < kRows; ++r) v.push_back(Pattern(c - 32, r));
    return v;
  };
  auto last_row = [&](char c) {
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
}

TEST_F(ShippedFontFile, TheDisplayLoadsIt) {
  FontTables font;
  ASSERT_EQ(LoadFontFile(ShippedFont(), font), FontStatus::Loaded);
  for (int g = 0; g < kGlyphs; ++g) {
    for (int r = 0; r < kRows; ++r) ASSERT_EQ(font.Pattern(g, r), Pattern(g, r)) << g << " " << r;
  }
}

}  // namespace
}  // namespace marquee
