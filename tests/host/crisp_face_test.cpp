// The scalable face as crisp text draws it: laid out like the shipped display font,
// kept in a bounded cache, and never brought down by a bad face file.
#include "host/text/crisp_face.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "display/font.h"
#include "host/text/glyph_cache.h"
#include "temp_dir.h"

namespace marquee {
namespace {

constexpr int kCellWidth = 14;
constexpr int kCellRows = 33;

std::filesystem::path ShippedFont() {
  const char* dir = std::getenv("MARQUEE_SOURCE_DIR");
  return std::filesystem::path(dir ? dir : ".") / "assets" / "22col.fnt";
}

std::unique_ptr<CrispFace> OpenDefault() {
  std::string error;
  std::unique_ptr<CrispFace> face = CrispFace::Open(DefaultCrispFacePaths(), &error);
  EXPECT_TRUE(face) << error;
  return face;
}

// A source pixel's grid of a glyph: each source pixel's block of output pixels averaged
// (by the area each output pixel shares with it) and set at half coverage or more.
using Cells = std::array<std::array<bool, kCellWidth>, kCellRows>;

Cells BoxAverage(const CrispGlyph& glyph, double across, double down) {
  std::array<std::array<double, kCellWidth>, kCellRows> sum{};
  for (int y = 0; y < glyph.height; ++y) {
    for (int x = 0; x < glyph.width; ++x) {
      const int c = glyph.coverage[static_cast<std::size_t>(y * glyph.width + x)];
      if (c == 0) continue;
      const double x0 = glyph.left + x;
      const double y0 = glyph.top + y;
      for (int row = static_cast<int>(y0 / down); row < kCellRows && row * down < y0 + 1; ++row) {
        const double dy = std::min(y0 + 1, (row + 1) * down) - std::max(y0, row * down);
        for (int col = static_cast<int>(x0 / across); col < kCellWidth && col * across < x0 + 1; ++col) {
          const double dx = std::min(x0 + 1, (col + 1) * across) - std::max(x0, col * across);
          if (dx > 0 && dy > 0) sum[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] += c * dx * dy;
        }
      }
    }
  }
  Cells cells{};
  for (int r = 0; r < kCellRows; ++r) {
    for (int c = 0; c < kCellWidth; ++c) {
      cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
          sum[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] / (255.0 * across * down) >= 0.5;
    }
  }
  return cells;
}

Cells FromFont(const FontTables& font, int code) {
  Cells cells{};
  for (int r = 0; r < kCellRows; ++r) {
    const std::uint16_t p = font.Pattern(code - 32, r);
    for (int c = 0; c < kCellWidth; ++c) {
      cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = (p & (0x8000u >> c)) != 0;
    }
  }
  return cells;
}

struct InkBox {
  int left = kCellWidth, right = -1, top = kCellRows, bottom = -1;
  bool empty() const { return right < 0; }
};

InkBox BoxOf(const Cells& cells) {
  InkBox box;
  for (int r = 0; r < kCellRows; ++r) {
    for (int c = 0; c < kCellWidth; ++c) {
      if (!cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]) continue;
      box.left = std::min(box.left, c);
      box.right = std::max(box.right, c);
      box.top = std::min(box.top, r);
      box.bottom = std::max(box.bottom, r);
    }
  }
  return box;
}

struct Scale {
  double across;
  double down;
};

class FaceAgainstFont : public ::testing::TestWithParam<Scale> {};

// Every glyph brought back to the font's grid is the font's glyph: nearly every cell
// pixel the same, and the ink where the font has it, within a source pixel at each edge.
TEST_P(FaceAgainstFont, GlyphsBoxAveragedToTheGridAreTheFontsGlyphs) {
  const Scale scale = GetParam();
  FontTables font;
  ASSERT_EQ(LoadFontFile(ShippedFont(), font), FontStatus::Loaded);
  std::unique_ptr<CrispFace> face = OpenDefault();
  ASSERT_TRUE(face);
  int agree = 0;
  int total = 0;
  double worst = 1;
  int worst_code = 0;
  for (int code = 33; code <= 254; ++code) {
    const CrispGlyph& glyph = face->Glyph(static_cast<std::uint8_t>(code), scale.across, scale.down);
    const Cells crisp = BoxAverage(glyph, scale.across, scale.down);
    const Cells pixels = FromFont(font, code);
    int same = 0;
    for (int r = 0; r < kCellRows; ++r) {
      for (int c = 0; c < kCellWidth; ++c) {
        same += crisp[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] ==
                pixels[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      }
    }
    agree += same;
    total += kCellWidth * kCellRows;
    const double share = same / static_cast<double>(kCellWidth * kCellRows);
    if (share < worst) worst = share, worst_code = code;

    const InkBox want = BoxOf(pixels);
    const InkBox got = BoxOf(crisp);
    ASSERT_FALSE(want.empty()) << "code " << code;
    ASSERT_FALSE(got.empty()) << "code " << code << " draws nothing";
    EXPECT_LE(std::abs(got.left - want.left), 1) << "code " << code;
    EXPECT_LE(std::abs(got.right - want.right), 1) << "code " << code;
    EXPECT_LE(std::abs(got.top - want.top), 1) << "code " << code;
    EXPECT_LE(std::abs(got.bottom - want.bottom), 1) << "code " << code;
  }
  const double share = agree / static_cast<double>(total);
  EXPECT_GE(share, 0.97);
  std::printf("at %.2f x %.2f: %.2f %% of the cell pixels agree; the least, code %d: %.2f %%\n", scale.across,
              scale.down, 100 * share, worst_code, 100 * worst);
}

// At the size mkfont measured at (16 output pixels a source pixel) the face's coverage is
// the very coverage mkfont thresholded, on the same grid: every glyph comes back as the
// font's glyph, bit for bit. A difference here is a step of mkfont's layout not kept.
TEST(CrispFace, AtTheMeasuringSizeEveryGlyphIsTheFontsGlyphExactly) {
  FontTables font;
  ASSERT_EQ(LoadFontFile(ShippedFont(), font), FontStatus::Loaded);
  std::unique_ptr<CrispFace> face = OpenDefault();
  ASSERT_TRUE(face);
  std::string differing;
  for (int code = 33; code <= 254; ++code) {
    if (BoxAverage(face->Glyph(static_cast<std::uint8_t>(code), 16, 16), 16, 16) != FromFont(font, code)) {
      differing += " " + std::to_string(code);
    }
  }
  EXPECT_EQ(differing, "");
}

INSTANTIATE_TEST_SUITE_P(Scales, FaceAgainstFont,
                         ::testing::Values(Scale{4, 4}, Scale{4.5, 5.4}, Scale{9, 10.8}, Scale{2.25, 2.7}));

TEST(CrispFace, BlankCodesDrawNothingAtAnySize) {
  std::unique_ptr<CrispFace> face = OpenDefault();
  ASSERT_TRUE(face);
  for (const int code : {0, 1, 13, 31, 32, 255}) {
    const CrispGlyph& glyph = face->Glyph(static_cast<std::uint8_t>(code), 4.5, 5.4);
    EXPECT_EQ(glyph.width * glyph.height, 0) << "code " << code;
    EXPECT_TRUE(glyph.coverage.empty()) << "code " << code;
  }
}

// Whatever the size asked for, even none that makes sense, a glyph lies inside its cell
// and its coverage is as large as it says.
TEST(CrispFace, GlyphsStayInsideTheirCellAtEverySize) {
  std::unique_ptr<CrispFace> face = OpenDefault();
  ASSERT_TRUE(face);
  const double nan = std::nan("");
  const Scale sizes[] = {{0.25, 0.25}, {1, 1}, {1.5, 3.7}, {4.5, 5.4}, {64, 64}, {0, -3}, {nan, nan}, {1e300, 1e9}};
  for (const Scale s : sizes) {
    const double across = std::isnan(s.across) || s.across < 0.25 ? 0.25 : std::min(s.across, 64.0);
    const double down = std::isnan(s.down) || s.down < 0.25 ? 0.25 : std::min(s.down, 64.0);
    const int width = static_cast<int>(std::ceil(kCellWidth * across));
    const int height = static_cast<int>(std::ceil(kCellRows * down));
    // At the largest sizes a few glyphs say enough (the cell's corners and its edges).
    const bool big = across > 16;
    for (int code = 33; code <= 254; code += big ? 37 : 1) {
      const CrispGlyph& glyph = face->Glyph(static_cast<std::uint8_t>(code), s.across, s.down);
      SCOPED_TRACE("code " + std::to_string(code) + " at " + std::to_string(s.across) + " x " + std::to_string(s.down));
      ASSERT_EQ(glyph.coverage.size(), static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.height));
      EXPECT_GE(glyph.left, 0);
      EXPECT_GE(glyph.top, 0);
      EXPECT_LE(glyph.left + glyph.width, width);
      EXPECT_LE(glyph.top + glyph.height, height);
      EXPECT_LE(face->cache_bytes(), CrispFace::kCacheBytesMost);
    }
  }
}

// The ink is centred across the cell as the font's glyphs are (within half a source
// pixel, where their edges fall crispest): a symmetrical letter's centre of mass lies
// within half a source pixel of the cell's middle at any size, and at the same place,
// counted in source pixels, at every size.
TEST(CrispFace, SymmetricalLettersAreCentredAcross) {
  std::unique_ptr<CrispFace> face = OpenDefault();
  ASSERT_TRUE(face);
  for (const char code : {'O', 'H', 'I', 'A', 'V', 'o', '|'}) {
    std::vector<double> centres;
    for (const Scale s : {Scale{4, 4}, Scale{4.5, 5.4}, Scale{9, 10.8}, Scale{3.3, 1.7}}) {
      const CrispGlyph& glyph = face->Glyph(static_cast<std::uint8_t>(code), s.across, s.down);
      double mass = 0;
      double moment = 0;
      for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
          const int c = glyph.coverage[static_cast<std::size_t>(y * glyph.width + x)];
          mass += c;
          moment += c * (glyph.left + x + 0.5);
        }
      }
      ASSERT_GT(mass, 0) << code;
      const double centre = moment / mass / s.across;  // in source pixels
      EXPECT_NEAR(centre, kCellWidth / 2.0, 0.5 + 0.02) << code << " at " << s.across;
      centres.push_back(centre);
    }
    for (const double centre : centres) EXPECT_NEAR(centre, centres.front(), 0.05) << code;
  }
}

// Code 127 (the house, which the main face lacks) comes from the fallback face; without
// one it is blank rather than some other glyph.
TEST(CrispFace, TheFallbackFaceDrawsWhatTheFaceLacks) {
  const CrispFacePaths paths = DefaultCrispFacePaths();
  std::string error;
  std::unique_ptr<CrispFace> with = CrispFace::Open(paths, &error);
  ASSERT_TRUE(with) << error;
  std::unique_ptr<CrispFace> without = CrispFace::Open({paths.face, ""}, &error);
  ASSERT_TRUE(without) << error;
  EXPECT_GT(with->Glyph(127, 4, 4).coverage.size(), 0u);
  EXPECT_EQ(without->Glyph(127, 4, 4).coverage.size(), 0u);
  EXPECT_EQ(with->Glyph('A', 4, 4).coverage, without->Glyph('A', 4, 4).coverage);
}

// The cache across many sizes, more than it can hold at once: never above its bound, and
// a glyph it had to let go comes back the same.
TEST(CrispFace, CacheStaysWithinItsBoundAndKeepsGlyphsRight) {
  std::unique_ptr<CrispFace> face = OpenDefault();
  std::unique_ptr<CrispFace> fresh = OpenDefault();
  ASSERT_TRUE(face && fresh);
  const CrispGlyph first = face->Glyph('W', 4.5, 5.4);
  std::size_t most = 0;
  for (double size = 8; size <= 20; size += 1.25) {
    for (int code = 33; code <= 254; ++code) {
      face->Glyph(static_cast<std::uint8_t>(code), size, size * 1.2);
      most = std::max(most, face->cache_bytes());
      ASSERT_LE(face->cache_bytes(), CrispFace::kCacheBytesMost) << "code " << code << " at " << size;
    }
  }
  EXPECT_GT(most, CrispFace::kCacheBytesMost / 2);  // it was full, so it had to let go
  const CrispGlyph& again = face->Glyph('W', 4.5, 5.4);
  EXPECT_EQ(again.coverage, first.coverage);
  EXPECT_EQ(again.left, first.left);
  EXPECT_EQ(again.top, first.top);
  const CrispGlyph& big = face->Glyph('g', 19.25, 23.1);
  const CrispGlyph& big_fresh = fresh->Glyph('g', 19.25, 23.1);
  EXPECT_EQ(big.coverage, big_fresh.coverage);
  EXPECT_EQ(big.width, big_fresh.width);
  EXPECT_EQ(big.top, big_fresh.top);
}

// The cache itself, with glyphs whose contents name their key: found again without a
// second render, sizes told apart, and the least recently used let go first.
TEST(GlyphCache, RendersAGlyphOnceASizeAndLetsTheLeastRecentGo) {
  int renders = 0;
  auto maker = [&renders](std::uint8_t code, std::int64_t across, std::int64_t down) {
    return [=, &renders] {
      ++renders;
      CrispGlyph glyph;
      glyph.width = 100;
      glyph.height = 10;
      glyph.left = static_cast<int>(across);
      glyph.top = static_cast<int>(down);
      glyph.coverage.assign(1000, code);
      return glyph;
    };
  };
  GlyphCache cache(10 * 1024);
  const CrispGlyph& a = cache.Find('a', 4608, 5530, maker('a', 4608, 5530));
  EXPECT_EQ(a.coverage.front(), 'a');
  cache.Find('a', 4608, 5530, maker('a', 4608, 5530));
  EXPECT_EQ(renders, 1);
  EXPECT_EQ(cache.renders(), 1u);
  const CrispGlyph& other = cache.Find('a', 4608, 5531, maker('a', 4608, 5531));  // another size
  EXPECT_EQ(other.top, 5531);
  EXPECT_EQ(renders, 2);

  // Room for about nine: 'a' at the first size, asked for again and again, stays; the
  // others go, the oldest first.
  for (int code = 'b'; code <= 'z'; ++code) {
    cache.Find(static_cast<std::uint8_t>(code), 4608, 5530, maker(static_cast<std::uint8_t>(code), 4608, 5530));
    cache.Find('a', 4608, 5530, maker('a', 4608, 5530));
    EXPECT_LE(cache.bytes(), 10u * 1024u);
  }
  EXPECT_EQ(renders, 2 + 25);  // 'a' never again
  const int before = renders;
  cache.Find('z', 4608, 5530, maker('z', 4608, 5530));  // the newest: still held
  EXPECT_EQ(renders, before);
  const CrispGlyph& b = cache.Find('b', 4608, 5530, maker('b', 4608, 5530));  // long gone
  EXPECT_EQ(renders, before + 1);
  EXPECT_EQ(b.coverage.front(), 'b');
  EXPECT_LE(cache.bytes(), 10u * 1024u);
}

// A glyph larger than the whole bound is handed out but never held.
TEST(GlyphCache, AGlyphLargerThanTheBoundIsNotHeld) {
  GlyphCache cache(1024);
  int renders = 0;
  const auto huge = [&renders] {
    ++renders;
    CrispGlyph glyph;
    glyph.width = glyph.height = 64;
    glyph.coverage.assign(64 * 64, 7);
    return glyph;
  };
  EXPECT_EQ(cache.Find('x', 1, 1, huge).coverage.size(), 4096u);
  EXPECT_EQ(cache.Find('x', 1, 1, huge).coverage.size(), 4096u);
  EXPECT_EQ(renders, 2);
  EXPECT_EQ(cache.glyphs(), 0u);
  EXPECT_LE(cache.bytes(), 1024u);
}

// Face files that are not what they should be: Open says why, and nothing breaks.
TEST(CrispFace, BadFaceFilesFailWithAReason) {
  testing::TempDir dir("crisp-face");
  const std::string real = DefaultCrispFacePaths().face;
  const std::string bytes = testing::TempDir::ReadFile(real);
  ASSERT_GT(bytes.size(), 4096u) << real;
  std::mt19937 random(25);
  std::string noise(4096, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  // A bitmap font FreeType reads, which has no outlines to scale.
  const std::string bdf =
      "STARTFONT 2.1\nFONT -x-y-medium-r-normal--8-80-75-75-c-80-iso10646-1\nSIZE 8 75 75\n"
      "FONTBOUNDINGBOX 8 8 0 0\nSTARTPROPERTIES 2\nFONT_ASCENT 8\nFONT_DESCENT 0\nENDPROPERTIES\n"
      "CHARS 1\nSTARTCHAR H\nENCODING 72\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 8 0 0\nBITMAP\n"
      "81\n81\n81\nFF\n81\n81\n81\n81\nENDCHAR\nENDFONT\n";
  struct Case {
    const char* name;
    std::string path;
    std::string want;  // in the reason
  };
  const Case cases[] = {
      {"missing", (dir / "none.ttf").string(), "no such file"},
      {"empty", dir.File("empty.ttf").string(), "empty"},
      {"a directory", dir.Dir("fonts.ttf").string(), "directory"},
      {"random bytes", dir.File("noise.ttf", noise).string(), "not a face"},
      {"a header alone", dir.File("head.ttf", bytes.substr(0, 64)).string(), "not a face"},
      {"cut short", dir.File("half.ttf", bytes.substr(0, bytes.size() / 2)).string(), ""},
      {"cut after its tables' list", dir.File("start.ttf", bytes.substr(0, 2048)).string(), ""},
      {"not scalable", dir.File("bitmap.bdf", bdf).string(), "not a scalable face"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    std::unique_ptr<CrispFace> face = CrispFace::Open({c.path, ""}, &error);
    if (face) {
      // FreeType may take a cut face whose tables it finds; then every glyph is still
      // drawn within bounds or not at all.
      ASSERT_TRUE(c.want.empty()) << "opened";
      for (int code = 33; code <= 254; ++code) {
        const CrispGlyph& glyph = face->Glyph(static_cast<std::uint8_t>(code), 4.5, 5.4);
        EXPECT_EQ(glyph.coverage.size(), static_cast<std::size_t>(glyph.width * glyph.height));
      }
      continue;
    }
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
    EXPECT_NE(error.find(c.want), std::string::npos) << error;
    // The same file as the fallback fails the face too.
    std::string fallback_error;
    EXPECT_FALSE(CrispFace::Open({real, c.path}, &fallback_error));
    EXPECT_NE(fallback_error.find(c.path), std::string::npos) << fallback_error;
  }
}

}  // namespace
}  // namespace marquee
