// The prompter display draws the accented letters of code page 437 from the shipped
// font's extension; a font of the standard length draws nothing for them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "display/scroll_engine.h"
#include "machine/cp437.h"
#include "display_fixture.h"

namespace marquee {
namespace {

using namespace display_test;

std::vector<std::uint8_t> ShippedFontBytes() {
  const char* dir = std::getenv("MARQUEE_SOURCE_DIR");
  std::ifstream in(std::filesystem::path(dir ? dir : ".") / "assets" / "22col.fnt", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The pattern of `code`, glyph row `row`, read straight from the file's bytes: the
// standard table for codes 32..126, the extension after it for 127..255 when
// `extension` is there.
std::uint16_t FilePattern(const std::vector<std::uint8_t>& file, int code, int row, bool extension) {
  std::size_t at = 0;
  if (code >= 32 && code <= 126) {
    at = 7 + 2 * static_cast<std::size_t>(row * 95 + code - 32);
  } else if (code >= 127 && extension) {
    at = 7 + 6270 + 2 * static_cast<std::size_t>(row * 129 + code - 127);
  } else {
    return 0;
  }
  return static_cast<std::uint16_t>(file[at] | (file[at + 1] << 8));
}

// Starts the display on `text` with `font` as 22col.fnt, and checks the first line's
// 32 rows pixel for pixel against the file's patterns.
void ExpectFirstLineDrawnFrom(const std::vector<std::uint8_t>& font, bool extension) {
  const LineText text(cp437::FromUtf8("Café naïve"));
  DisplayRig rig;
  WriteFile(rig.dir.root() / kFontFileName, font);
  rig.session.buffer[kFirstTextLine] = text.view();
  ScrollState state;
  state.DisplayEnd = kFirstTextLine;
  ASSERT_EQ(EnterDisplayMode(rig.machine, rig.session, state), EnterStatus::Ready);
  SetReverse(state);
  InitialFill(rig.machine, rig.session, state);
  const int attribute = 15;
  int accent_pixels = 0;
  for (int r = 1; r <= 32; ++r) {
    std::vector<int> expected(320, 0);
    for (int j = 1; j <= 22; ++j) {
      const int code = static_cast<unsigned char>(text.At(j));
      const std::uint16_t p = FilePattern(font, code, r, extension);
      for (int i = 0; i < 14; ++i) {
        if (!(p & (0x8000 >> i))) continue;
        expected[static_cast<std::size_t>(5 + 14 * (j - 1) + i)] = attribute;
        if (code > 126) ++accent_pixels;
      }
    }
    ASSERT_EQ(ScreenRow(rig.machine, 3 + r - 1), expected) << "glyph row " << r;
  }
  EXPECT_EQ(accent_pixels > 0, extension);
}

TEST(AccentedLetters, AreDrawnFromTheExtensionOfTheShippedFont) {
  const auto font = ShippedFontBytes();
  ASSERT_EQ(font.size(), 7u + 14784u);
  ExpectFirstLineDrawnFrom(font, true);
}

TEST(AccentedLetters, AFontOfTheStandardLengthDrawsNothingForThem) {
  auto font = ShippedFontBytes();
  ASSERT_EQ(font.size(), 7u + 14784u);
  font.resize(7 + 6270);
  font[5] = 0x7E;  // length 6270
  font[6] = 0x18;
  ExpectFirstLineDrawnFrom(font, false);
}

}  // namespace
}  // namespace marquee
