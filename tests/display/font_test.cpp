#include "display/font.h"

#include <gtest/gtest.h>

#include <random>

#include "display_fixture.h"

namespace marquee {
namespace {

using namespace display_test;

std::uint16_t Expected(int glyph, int row) { return TestPattern(glyph, row); }

struct FontCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  FontStatus status;
  std::size_t words_loaded;  // leading words of the table that hold the file's data
};

TEST(ParseFont, HeaderLengthAndDataRules) {
  const std::vector<FontCase> cases = {
      {"complete", FontFileBytes(6270, 6270), FontStatus::Loaded, kFontWords},
      {"short length field loads only that much", FontFileBytes(190, 6270), FontStatus::Loaded,
       95},
      {"length zero loads nothing", FontFileBytes(0, 6270), FontStatus::Loaded, 0},
      {"length beyond the table is cut to it", FontFileBytes(0xFFFF, 7000), FontStatus::Loaded,
       kFontWords},
      {"length beyond the table, data just the table", FontFileBytes(6300, 6270),
       FontStatus::Loaded, kFontWords},
      {"data shorter than the length field", FontFileBytes(6270, 6269), FontStatus::ShortData,
       3134},
      {"no data at all", FontFileBytes(6270, 0), FontStatus::ShortData, 0},
      {"bad marker", FontFileBytes(6270, 6270, 0xFE), FontStatus::BadMarker, 0},
      {"short header", {0xFD, 0, 0xA0, 0, 0, 0x7E}, FontStatus::ShortHeader, 0},
      {"empty file", {}, FontStatus::ShortHeader, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FontTables font;
    font.FontGlyphs.fill(0x5555);
    EXPECT_EQ(ParseFont(c.bytes, font), c.status);
    if (c.status != FontStatus::Loaded) continue;
    for (std::size_t w = 0; w < kFontWords; ++w) {
      const int g = static_cast<int>(w % kFontGlyphCount);
      const int r = static_cast<int>(w / kFontGlyphCount);
      ASSERT_EQ(font.FontGlyphs[w], w < c.words_loaded ? Expected(g, r) : 0) << "word " << w;
    }
  }
}

// Hostile files: any bytes at all give a clear status, the table holds exactly the
// bytes the status says were taken, and nothing is read or written outside.
TEST(ParseFont, RandomFilesGiveAConsistentStatus) {
  std::mt19937 rng(22);
  for (int run = 0; run < 400; ++run) {
    std::vector<std::uint8_t> bytes(rng() % 7000);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
    if (!bytes.empty() && run % 2 == 0) bytes[0] = kFontMarker;
    FontTables font;
    const FontStatus status = ParseFont(bytes, font);
    if (bytes.size() < 7) {
      ASSERT_EQ(status, FontStatus::ShortHeader);
      continue;
    }
    if (bytes[0] != kFontMarker) {
      ASSERT_EQ(status, FontStatus::BadMarker);
      continue;
    }
    const std::size_t length = std::min<std::size_t>(bytes[5] | (bytes[6] << 8), kFontDataBytes);
    ASSERT_EQ(status, bytes.size() - 7 >= length ? FontStatus::Loaded : FontStatus::ShortData);
    const std::size_t taken = std::min(length, bytes.size() - 7);
    for (std::size_t i = 0; i < kFontDataBytes; ++i) {
      const std::uint16_t word = font.FontGlyphs[i / 2];
      const auto byte = static_cast<std::uint8_t>(i % 2 == 0 ? word & 0xFF : word >> 8);
      ASSERT_EQ(byte, i < taken ? bytes[7 + i] : 0) << "run " << run << " byte " << i;
    }
  }
}

// A font file whose data after the standard table is an extension of `extension_bytes`
// bytes holding ExtendedPattern, under the given length field.
std::uint16_t ExtendedPattern(int glyph, int row) {
  return static_cast<std::uint16_t>(((glyph * 53 + row * 7 + 1) & 0x3FFF) << 2);
}

std::vector<std::uint8_t> ExtendedFontBytes(std::uint16_t length_field, std::size_t extension_bytes) {
  std::vector<std::uint8_t> bytes = FontFileBytes(length_field, kFontDataBytes);
  for (std::size_t i = 0; i < extension_bytes; ++i) {
    const std::size_t word = i / 2;
    const auto p = ExtendedPattern(kFontGlyphCount + static_cast<int>(word % kFontExtendedGlyphCount),
                                   static_cast<int>(word / kFontExtendedGlyphCount));
    bytes.push_back(static_cast<std::uint8_t>(i % 2 == 0 ? p & 0xFF : p >> 8));
  }
  return bytes;
}

TEST(ParseFont, TheExtensionIsReadOnlyWhenTheLengthNamesItAndItIsWhole) {
  constexpr auto kWhole = static_cast<std::uint16_t>(kFontExtendedLength);
  constexpr std::size_t kExtensionBytes = kFontExtendedLength - kFontDataBytes;
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool extension;
  };
  const Case cases[] = {
      {"whole", ExtendedFontBytes(kWhole, kExtensionBytes), true},
      {"a longer length field is cut to both tables", ExtendedFontBytes(0xFFFF, kExtensionBytes + 9), true},
      {"one byte short", ExtendedFontBytes(kWhole, kExtensionBytes - 1), false},
      {"length field one short", ExtendedFontBytes(kWhole - 1, kExtensionBytes), false},
      {"standard length: the bytes after it are not read", ExtendedFontBytes(6270, kExtensionBytes), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FontTables font;
    ASSERT_EQ(ParseFont(c.bytes, font), FontStatus::Loaded);
    EXPECT_EQ(font.Pattern(94, 32), Expected(94, 32));  // the standard table, whole either way
    for (const int glyph : {95, 98, 150, 223}) {
      for (const int row : {0, 1, 17, 32}) {
        EXPECT_EQ(font.Pattern(glyph, row), c.extension ? ExtendedPattern(glyph, row) : 0)
            << "glyph " << glyph << " row " << row;
      }
    }
    EXPECT_EQ(font.Pattern(224, 5), 0);
  }
}

TEST(ParseFont, OddLengthFillsTheLowByteOfTheLastWord) {
  FontTables font;
  ASSERT_EQ(ParseFont(FontFileBytes(3, 6270), font), FontStatus::Loaded);
  EXPECT_EQ(font.FontGlyphs[0], Expected(0, 0));
  EXPECT_EQ(font.FontGlyphs[1], Expected(1, 0) & 0x00FF);
  EXPECT_EQ(font.FontGlyphs[2], 0);
}

TEST(ParseFont, PatternOfGlyphAndRowIsWordRowTimes95PlusGlyph) {
  FontTables font;
  ASSERT_EQ(ParseFont(FontFileBytes(6270, 6270), font), FontStatus::Loaded);
  EXPECT_EQ(font.Pattern(94, 32), font.FontGlyphs[32 * 95 + 94]);
  EXPECT_EQ(font.Pattern(1, 0), Expected(1, 0));
  EXPECT_EQ(font.Pattern(95, 0), 0);  // no extension in a font of the standard length
  EXPECT_EQ(font.Pattern(-1, 0), 0);
  EXPECT_EQ(font.Pattern(5, 33), 0);
}

TEST(LoadFont, LooksInTheStartDirectoryThenTheFallbacksInOrder) {
  TempDir start, first, second;
  Machine machine{MachineConfig{}};
  machine.dos.Configure({{'D', start.root()}}, start.root());
  Session session;
  session.startup.StartDir = "D:\\";
  session.FontFallbackDirs = {first.root(), second.root()};
  FontTables font;

  EXPECT_EQ(LoadFont(machine, session, font), FontStatus::NotFound);

  // Only the second fallback has one: it is used.
  WriteFile(second.root() / kFontFileName, FontFileBytes(190, 6270));
  ASSERT_EQ(LoadFont(machine, session, font), FontStatus::Loaded);
  EXPECT_EQ(font.Pattern(3, 0), Expected(3, 0));
  EXPECT_EQ(font.Pattern(3, 1), 0);

  // The start directory wins once it has one.
  WriteTestFont(start.root());
  ASSERT_EQ(LoadFont(machine, session, font), FontStatus::Loaded);
  EXPECT_EQ(font.Pattern(3, 1), Expected(3, 1));

  // A broken font in the start directory is a failure, not a reason to look elsewhere.
  WriteFile(start.root() / kFontFileName, FontFileBytes(6270, 6270, 0x00));
  EXPECT_EQ(LoadFont(machine, session, font), FontStatus::BadMarker);

  // A directory of that name is no font.
  std::filesystem::remove(start.root() / kFontFileName);
  std::filesystem::create_directory(start.root() / kFontFileName);
  ASSERT_EQ(LoadFont(machine, session, font), FontStatus::Loaded);
  EXPECT_EQ(font.Pattern(3, 1), 0);  // the second fallback's short font again
}

TEST(PrepareLineGlyphs, GlyphIsCodeMinus32) {
  FontTables font;
  LineText line(" !~A");
  line.Set(5, static_cast<char>(200));
  line.Set(6, static_cast<char>(31));
  line.Set(7, static_cast<char>(127));
  PrepareLineGlyphs(line, font);
  EXPECT_EQ(font.LineGlyphs[1], 0);
  EXPECT_EQ(font.LineGlyphs[2], 1);
  EXPECT_EQ(font.LineGlyphs[3], 94);
  EXPECT_EQ(font.LineGlyphs[4], 33);
  EXPECT_EQ(font.LineGlyphs[5], 168);
  EXPECT_EQ(font.LineGlyphs[6], -1);
  EXPECT_EQ(font.LineGlyphs[7], 95);
  EXPECT_EQ(font.LineGlyphs[22], 0);
}

// The row mask, painted, against the adapter's own pixel access on both screens.
TEST(DrawGlyphRow, MatchesPixelByPixelDrawingOnBothScreens) {
  FontTables font;
  ASSERT_EQ(ParseFont(FontFileBytes(6270, 6270), font), FontStatus::Loaded);
  LineText line("The quick ~fox! 0123");
  line.Set(21, static_cast<char>(200));  // outside the font: nothing
  line.Set(22, '~');
  PrepareLineGlyphs(line, font);
  for (auto [mode, screen] : {std::pair{mode::kEga16Color, DisplayScreen::Colour16},
                              std::pair{mode::kCga4Color, DisplayScreen::Colour4}}) {
    SCOPED_TRACE(static_cast<int>(mode));
    Machine machine{MachineConfig{}};
    ASSERT_TRUE(machine.video.SetMode(mode));
    for (int r : {0, 1, 17, 32}) {
      const int y = 40 + r;
      DrawGlyphRow(machine.memory, screen, font, r, y);
      EXPECT_EQ(ScreenRow(machine, y), ExpectedRow(line, r, TextAttribute(screen)));
    }
    EXPECT_EQ(ScreenRow(machine, 39), BlankRow());
    EXPECT_EQ(ScreenRow(machine, 73), BlankRow());
  }
}

TEST(DrawGlyphRow, LeavesClearBitsUntouchedAndKeepsThePlanesEqual) {
  std::mt19937 rng(7);
  FontTables font;
  for (auto& w : font.FontGlyphs) w = static_cast<std::uint16_t>(rng());
  std::string text(22, ' ');
  for (auto& c : text) c = static_cast<char>(32 + rng() % 95);
  PrepareLineGlyphs(LineText(text), font);

  Machine machine{MachineConfig{}};
  ASSERT_TRUE(machine.video.SetMode(mode::kEga16Color));
  for (int x = 0; x < 320; x += 3) machine.video.SetPixel(x, 100, 15);
  const auto before = ScreenRow(machine, 100);
  DrawGlyphRow(machine.memory, DisplayScreen::Colour16, font, 9, 100);
  const auto drawn = ScreenRow(machine, 100);
  for (int x = 0; x < 320; ++x) {
    const bool in_run = x >= 5 && x <= 312;
    int expected = before[static_cast<std::size_t>(x)];
    if (in_run) {
      const int j = (x - 5) / 14 + 1;
      const int i = (x - 5) % 14;
      const std::uint16_t p = font.Pattern(static_cast<unsigned char>(text[static_cast<std::size_t>(j - 1)]) - 32, 9);
      if (p & (0x8000 >> i)) expected = 15;
    }
    ASSERT_EQ(drawn[static_cast<std::size_t>(x)], expected) << "x " << x;
  }
  for (int p = 1; p < 4; ++p) {
    for (std::size_t i = 0; i < 40; ++i) {
      ASSERT_EQ(machine.memory.Plane(p)[4000 + i], machine.memory.Plane(0)[4000 + i]);
    }
  }
}

TEST(DrawGlyphRow, EveryCharacterCodeDrawsItsGlyphOrNothing) {
  // Every glyph a full run but the space, so the blanks after the first character
  // draw nothing.
  FontTables font;
  for (std::size_t w = 0; w < kFontWords; ++w) font.FontGlyphs[w] = w % 95 == 0 ? 0 : 0xFFFC;
  Machine machine{MachineConfig{}};
  ASSERT_TRUE(machine.video.SetMode(mode::kEga16Color));
  for (int code = 0; code < 256; ++code) {
    LineText line;
    line.Set(1, static_cast<char>(code));
    PrepareLineGlyphs(line, font);
    machine.video.ClearScreen();
    DrawGlyphRow(machine.memory, DisplayScreen::Colour16, font, 16, 10);
    const bool has_glyph = code >= 33 && code <= 126;
    for (int x = 0; x < 320; ++x) {
      ASSERT_EQ(machine.video.Pixel(x, 10), has_glyph && x >= 5 && x < 19 ? 15 : 0)
          << "code " << code << " x " << x;
    }
  }
}

TEST(DrawGlyphRow, AllZeroSpaceLeavesTheScreenAsItWas) {
  FontTables font;
  ASSERT_EQ(ParseFont(FontFileBytes(6270, 6270), font), FontStatus::Loaded);
  PrepareLineGlyphs(LineText{}, font);
  Machine machine{MachineConfig{}};
  ASSERT_TRUE(machine.video.SetMode(mode::kCga4Color));
  machine.video.SetPixel(10, 50, 1);
  const auto before = ScreenRow(machine, 50);
  for (int r = 0; r <= 32; ++r) DrawGlyphRow(machine.memory, DisplayScreen::Colour4, font, r, 50);
  EXPECT_EQ(ScreenRow(machine, 50), before);
}

TEST(DrawGlyphRow, RowsOffTheScreenAreIgnored) {
  FontTables font;
  ASSERT_EQ(ParseFont(FontFileBytes(6270, 6270), font), FontStatus::Loaded);
  PrepareLineGlyphs(LineText("WWWWWWWWWWWWWWWWWWWWWW"), font);
  Machine machine{MachineConfig{}};
  ASSERT_TRUE(machine.video.SetMode(mode::kCga4Color));
  DrawGlyphRow(machine.memory, DisplayScreen::Colour4, font, 5, 200);
  DrawGlyphRow(machine.memory, DisplayScreen::Colour4, font, 5, -1);
  for (auto b : machine.memory.Region(Memory::kColorSegment)) ASSERT_EQ(b, 0);
}

}  // namespace
}  // namespace marquee
