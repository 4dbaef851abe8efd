#include "machine/glyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

namespace marquee::glyphs {
namespace {

// The three sizes seen alike: a code's rows as a plain vector.
struct Size {
  const char* name;
  std::vector<std::uint8_t> (*rows)(std::uint8_t);
};

template <std::size_t N>
std::vector<std::uint8_t> AsVector(std::span<const std::uint8_t, N> s) {
  return {s.begin(), s.end()};
}

const Size kSizes[] = {
    {"8x16", [](std::uint8_t c) { return AsVector(Text8x16(c)); }},
    {"8x14", [](std::uint8_t c) { return AsVector(Cell8x14(c)); }},
    {"8x8", [](std::uint8_t c) { return AsVector(Cell8x8(c)); }},
};

int Ink(const std::vector<std::uint8_t>& rows) {
  int n = 0;
  for (const std::uint8_t r : rows) n += std::popcount(static_cast<unsigned>(r));
  return n;
}

// Rows from the top to the bottom of the inked part.
std::vector<std::uint8_t> InkedRows(const std::vector<std::uint8_t>& rows) {
  const auto first = std::find_if(rows.begin(), rows.end(), [](std::uint8_t r) { return r != 0; });
  const auto last = std::find_if(rows.rbegin(), rows.rend(), [](std::uint8_t r) { return r != 0; }).base();
  return first < last ? std::vector<std::uint8_t>(first, last) : std::vector<std::uint8_t>{};
}

TEST(Glyphs, BlanksAndFullBlock) {
  for (const Size& size : kSizes) {
    EXPECT_EQ(Ink(size.rows(0)), 0) << size.name;
    EXPECT_EQ(Ink(size.rows(32)), 0) << size.name;
    EXPECT_EQ(Ink(size.rows(255)), 0) << size.name;
    for (const std::uint8_t r : size.rows(219)) EXPECT_EQ(r, 0xFF) << size.name;
  }
}

TEST(Glyphs, EveryVisibleCodeHasAShape) {
  for (const Size& size : kSizes) {
    for (int code = 1; code < 255; ++code) {
      if (code == 32) continue;
      EXPECT_GT(Ink(size.rows(static_cast<std::uint8_t>(code))), 0) << size.name << " code " << code;
    }
  }
}

TEST(Glyphs, DistinctCharactersLookDistinct) {
  const int pairs[][2] = {{'A', 'B'}, {'O', 'Q'}, {'l', '1'}, {'0', 'O'}, {130, 'e'},
                          {179, 186}, {196, 205}, {227, 240}, {224, 225}, {30, 24}};
  for (const Size& size : kSizes) {
    for (const auto& p : pairs) {
      EXPECT_NE(size.rows(static_cast<std::uint8_t>(p[0])), size.rows(static_cast<std::uint8_t>(p[1])))
          << size.name << " codes " << p[0] << " and " << p[1];
    }
  }
}

TEST(Glyphs, ShadesGetDarkerAndBlocksCoverTheirHalf) {
  for (const Size& size : kSizes) {
    const int light = Ink(size.rows(176));
    const int medium = Ink(size.rows(177));
    const int dark = Ink(size.rows(178));
    EXPECT_LT(0, light) << size.name;
    EXPECT_LT(light, medium) << size.name;
    EXPECT_LT(medium, dark) << size.name;
    EXPECT_LT(dark, Ink(size.rows(219))) << size.name;

    const auto lower = size.rows(220);  // lower half block
    EXPECT_EQ(lower.front(), 0) << size.name;
    EXPECT_EQ(lower.back(), 0xFF) << size.name;
    const auto upper = size.rows(223);
    EXPECT_EQ(upper.front(), 0xFF) << size.name;
    EXPECT_EQ(upper.back(), 0) << size.name;
    for (const std::uint8_t r : size.rows(221)) EXPECT_EQ(r, 0xF0) << size.name;  // left half
    for (const std::uint8_t r : size.rows(222)) EXPECT_EQ(r, 0x0F) << size.name;  // right half
  }
}

TEST(Glyphs, ArrowsPointTheirWay) {
  for (const Size& size : kSizes) {
    // Up (24): the head, the widest row, lies above the middle of the shape; down (25) below.
    for (const int code : {24, 25}) {
      const auto ink = InkedRows(size.rows(static_cast<std::uint8_t>(code)));
      ASSERT_GE(ink.size(), 3u) << size.name;
      const auto widest = std::max_element(ink.begin(), ink.end(), [](std::uint8_t a, std::uint8_t b) {
        return std::popcount(static_cast<unsigned>(a)) < std::popcount(static_cast<unsigned>(b));
      });
      const auto at = static_cast<std::size_t>(widest - ink.begin());
      if (code == 24) {
        EXPECT_LT(2 * at, ink.size() - 1) << size.name;
      } else {
        EXPECT_GT(2 * at, ink.size() - 1) << size.name;
      }
    }
    // The horizontal line (196) is one band right across; the vertical (179) a column down
    // the whole cell, so that boxes join up.
    for (const std::uint8_t r : size.rows(179)) EXPECT_NE(r, 0) << size.name;
    const auto across = size.rows(196);
    EXPECT_EQ(std::count(across.begin(), across.end(), 0xFF), static_cast<long>(InkedRows(across).size()))
        << size.name;
  }
}

TEST(Glyphs, DescendersReachBelowTheBaseline) {
  for (const Size& size : kSizes) {
    const auto x = size.rows('x');
    const auto g = size.rows('g');
    const auto last_row = [](const std::vector<std::uint8_t>& rows) {
      return static_cast<long>(rows.rend() - std::find_if(rows.rbegin(), rows.rend(), [](std::uint8_t r) { return r; }));
    };
    EXPECT_GT(last_row(g), last_row(x)) << size.name;
  }
}

}  // namespace
}  // namespace marquee::glyphs
