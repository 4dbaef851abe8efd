#include "screen/text_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "test_host.h"

namespace marquee {
namespace {

struct Cell {
  std::uint8_t ch;
  std::uint8_t attr;
};

Cell CellAt(const Machine& m, std::uint16_t segment, int page, int row, int col) {
  const auto offset = static_cast<std::uint16_t>(page * 4096 + 2 * ((row - 1) * 80 + (col - 1)));
  return {m.memory.Load(segment, offset), m.memory.Load(segment, static_cast<std::uint16_t>(offset + 1))};
}

TEST(MakeAttr, ComposesForegroundBackgroundAndBlink) {
  struct Case {
    std::int16_t fg, bg, expected;
  };
  const Case cases[] = {{15, 0, 15}, {31, 0, 143}, {14, 1, 30}, {15, 8, 143}, {16, 0, 128},
                        {7, 0, 7},   {15, 1, 31},  {12, 0, 12}, {0, 15, 240}};
  for (const auto& c : cases) {
    EXPECT_EQ(MakeAttr(c.fg, c.bg), c.expected) << "foreground " << c.fg << " background " << c.bg;
  }
}

TEST(CharCodeAt, ReturnsCodeInsideAndMinusOneOutside) {
  EXPECT_EQ(CharCodeAt("abc", 3), 99);
  EXPECT_EQ(CharCodeAt("abc", 1), 97);
  EXPECT_EQ(CharCodeAt("abc", 4), -1);
  EXPECT_EQ(CharCodeAt("abc", 0), -1);
  EXPECT_EQ(CharCodeAt("abc", -1), -1);
  EXPECT_EQ(CharCodeAt("", 1), -1);
  EXPECT_EQ(CharCodeAt(std::string(1, static_cast<char>(200)), 1), 200);
}

class FastPrintTest : public ::testing::Test {
 protected:
  Machine m{MachineConfig{}};
};

TEST_F(FastPrintTest, WritesCharactersAndAttributeWithoutMovingTheCursor) {
  m.video.SetCursorPosition(3, 4);
  FastPrint(m, "Hi!", 2, 10, 30, 0, true);
  EXPECT_EQ(CellAt(m, 0xB800, 0, 2, 10).ch, 'H');
  EXPECT_EQ(CellAt(m, 0xB800, 0, 2, 12).ch, '!');
  EXPECT_EQ(CellAt(m, 0xB800, 0, 2, 12).attr, 30);
  EXPECT_EQ(CellAt(m, 0xB800, 0, 2, 13).ch, ' ');
  EXPECT_EQ(CellAt(m, 0xB800, 0, 2, 13).attr, 7);
  EXPECT_EQ(m.video.cursor().row, 3);
  EXPECT_EQ(m.video.cursor().col, 4);
}

TEST_F(FastPrintTest, EmptyStringChangesNothing) {
  const auto before = std::vector<std::uint8_t>(m.memory.Region(0xB800).begin(), m.memory.Region(0xB800).end());
  FastPrint(m, "", 1, 1, 31, 0, true);
  FastPrint(m, "", 1, 1, 31, 0, false);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), m.memory.Region(0xB800).begin()));
}

TEST_F(FastPrintTest, WrapsPastColumnEightyOntoTheNextRow) {
  FastPrint(m, "ABCDE", 4, 78, 15, 0, true);
  EXPECT_EQ(CellAt(m, 0xB800, 0, 4, 78).ch, 'A');
  EXPECT_EQ(CellAt(m, 0xB800, 0, 4, 80).ch, 'C');
  EXPECT_EQ(CellAt(m, 0xB800, 0, 5, 1).ch, 'D');
  EXPECT_EQ(CellAt(m, 0xB800, 0, 5, 2).ch, 'E');
  EXPECT_EQ(CellAt(m, 0xB800, 0, 5, 3).ch, ' ');
}

TEST_F(FastPrintTest, PageOneIsSeparateOnColourAdapters) {
  FastPrint(m, "X", 1, 1, 15, 1, true);
  EXPECT_EQ(CellAt(m, 0xB800, 1, 1, 1).ch, 'X');
  EXPECT_EQ(CellAt(m, 0xB800, 0, 1, 1).ch, ' ');
}

TEST_F(FastPrintTest, IsCutAtTheLastCellOfThePage) {
  FastPrint(m, "XYZ", 25, 79, 15, 0, true);
  EXPECT_EQ(CellAt(m, 0xB800, 0, 25, 79).ch, 'X');
  EXPECT_EQ(CellAt(m, 0xB800, 0, 25, 80).ch, 'Y');
  // The cell after the page (page 1's first) stays untouched.
  EXPECT_EQ(CellAt(m, 0xB800, 1, 1, 1).ch, ' ');
  // Far outside rows and pages write nothing anywhere.
  FastPrint(m, std::string(5000, 'Q'), 1, 1, 15, 7, true);
  FastPrint(m, "Q", 30000, 1, 15, 0, true);
  FastPrint(m, "Q", 1, 1, 15, -1, true);
  for (std::uint8_t b : m.memory.Region(0xB800).first(7 * 4096)) EXPECT_NE(b, 'Q');
}

TEST_F(FastPrintTest, RetraceSynchronisedStoresWaitForARetraceEach) {
  const Nanos before = m.clock.Now();
  FastPrint(m, "ABCD", 1, 1, 15, 0, false);
  const Nanos line = m.clock.LinesToNanos(1);
  // Four stores, each at the start of a new line.
  EXPECT_GE(m.clock.Now() - before, 3 * line);
  EXPECT_LE(m.clock.Now() - before, 4 * line + 1);
  EXPECT_EQ(CellAt(m, 0xB800, 0, 1, 4).ch, 'D');
  const Nanos after = m.clock.Now();
  FastPrint(m, "ABCD", 1, 1, 15, 0, true);
  EXPECT_EQ(m.clock.Now(), after);
}

TEST(FastPrintMonochrome, AllPagesAliasTheSameCells) {
  Machine m{MachineConfig{AdapterKind::Mda, true}};
  ASSERT_TRUE(m.bios.Monochrome());
  FastPrint(m, "P1", 3, 5, 7, 1, true);
  EXPECT_EQ(CellAt(m, 0xB000, 0, 3, 5).ch, 'P');
  FastPrint(m, "P0", 3, 5, 15, 0, true);
  EXPECT_EQ(CellAt(m, 0xB000, 0, 3, 6).ch, '0');
  EXPECT_EQ(CellAt(m, 0xB000, 0, 3, 6).attr, 15);
  // Nothing went to the colour segment.
  EXPECT_EQ(m.memory.Load(0xB800, 2 * (2 * 80 + 4)), 0);
}

TEST(PaintBox, SetsOnlyAttributesOfTheRectangle) {
  Machine m{MachineConfig{}};
  FastPrint(m, "abc", 5, 27, 15, 0, true);
  PaintBox(m, 5, 28, 5, 28, 8, 0, 1);
  EXPECT_EQ(CellAt(m, 0xB800, 0, 5, 28).attr, 8);
  EXPECT_EQ(CellAt(m, 0xB800, 0, 5, 28).ch, 'b');
  EXPECT_EQ(CellAt(m, 0xB800, 0, 5, 27).attr, 15);
  EXPECT_EQ(CellAt(m, 0xB800, 0, 5, 29).attr, 15);
  int changed = 0;
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) changed += CellAt(m, 0xB800, 0, r, c).attr == 8;
  }
  EXPECT_EQ(changed, 1);

  PaintBox(m, 6, 29, 8, 53, 7, 0, 1);
  PaintBox(m, 6, 29, 8, 53, 9, 0, 1);
  changed = 0;
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) changed += CellAt(m, 0xB800, 0, r, c).attr == 9;
  }
  EXPECT_EQ(changed, 3 * 25);
  EXPECT_EQ(CellAt(m, 0xB800, 0, 8, 53).attr, 9);
  EXPECT_EQ(CellAt(m, 0xB800, 0, 9, 53).attr, 7);
}

TEST(PaintBox, MonochromeIgnoresThePageAndTheWaitFlag) {
  Machine m{MachineConfig{AdapterKind::EgaMono, true}};
  const Nanos before = m.clock.Now();
  PaintBox(m, 1, 1, 1, 2, 112, 1, 0);
  EXPECT_EQ(m.clock.Now(), before);
  EXPECT_EQ(CellAt(m, 0xB000, 0, 1, 2).attr, 112);
}

}  // namespace
}  // namespace marquee
