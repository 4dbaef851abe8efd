// The row effects of every move of both screens: every screen row starts with its own
// pattern, one step's moves run, and each row must then hold what the move tables say.
#include <gtest/gtest.h>

#include <functional>

#include "display/scroll_engine.h"
#include "display_fixture.h"

namespace marquee {
namespace {

using Rows = std::vector<std::vector<std::uint8_t>>;

// Never zero, and different in every row for every byte position.
std::uint8_t Pattern(int y, int i) { return static_cast<std::uint8_t>(1 + (y * 7 + i * 13) % 255); }

int RowBytes(DisplayScreen screen) { return screen == DisplayScreen::Colour16 ? 40 : 80; }

std::size_t RowStart(DisplayScreen screen, int y) {
  return screen == DisplayScreen::Colour16 ? static_cast<std::size_t>(40 * y)
                                           : Colour4RowOffset(y);
}

void FillRows(Machine& machine, DisplayScreen screen) {
  for (int y = 0; y < 200; ++y) {
    for (int i = 0; i < RowBytes(screen); ++i) {
      const std::size_t at = RowStart(screen, y) + static_cast<std::size_t>(i);
      if (screen == DisplayScreen::Colour16) {
        for (int p = 0; p < 4; ++p) machine.memory.Plane(p)[at] = Pattern(y, i);
      } else {
        machine.memory.Region(Memory::kColorSegment)[at] = Pattern(y, i);
      }
    }
  }
}

Rows ReadRows(const Machine& machine, DisplayScreen screen) {
  Rows rows(200);
  for (int y = 0; y < 200; ++y) {
    for (int i = 0; i < RowBytes(screen); ++i) {
      const std::size_t at = RowStart(screen, y) + static_cast<std::size_t>(i);
      rows[static_cast<std::size_t>(y)].push_back(
          screen == DisplayScreen::Colour16 ? machine.memory.Plane(0)[at]
                                            : machine.memory.Region(Memory::kColorSegment)[at]);
    }
  }
  return rows;
}

// The effects as the tables state them, applied to a copy of the rows before.
struct Effect {
  const Rows& before;
  Rows after;
  explicit Effect(const Rows& b) : before(b), after(b) {}
  // Rows first..last (every `stride`-th) go to rows starting at `to`, all at once.
  void RowsTo(int first, int last, int to, int stride = 1) {
    for (int y = first; y <= last; y += stride) {
      after[static_cast<std::size_t>(to + (y - first))] = before[static_cast<std::size_t>(y)];
    }
  }
  void Background(int y) { std::fill(Row(y).begin(), Row(y).end(), std::uint8_t{0}); }
  // The first `bytes` bytes of row `to` take those of row `from` (before), or
  // background when `from` is -1.
  void FirstBytes(int bytes, int from, int to) {
    for (int i = 0; i < bytes; ++i) {
      Row(to)[static_cast<std::size_t>(i)] =
          from < 0 ? 0 : before[static_cast<std::size_t>(from)][static_cast<std::size_t>(i)];
    }
  }
  std::vector<std::uint8_t>& Row(int y) { return after[static_cast<std::size_t>(y)]; }
};

constexpr int k128Pixels = 32;  // bytes of the 4-colour screen
constexpr int k136Pixels = 34;

struct MoveCase {
  const char* name;
  DisplayScreen screen;
  bool fast;
  int step;
  int direction;
  std::function<void(Effect&)> effect;
};

const std::vector<MoveCase>& Cases() {
  static const std::vector<MoveCase> cases = {
      {"16 colours, step 1, forward", DisplayScreen::Colour16, false, 1, 1,
       [](Effect& e) { e.RowsTo(2, 198, 1); }},
      {"16 colours, step 2, forward", DisplayScreen::Colour16, false, 2, 1,
       [](Effect& e) { e.RowsTo(3, 199, 1); }},
      {"16 colours, step 1, reverse", DisplayScreen::Colour16, false, 1, -1,
       [](Effect& e) { e.RowsTo(0, 196, 1); }},  // row 0 is not changed
      {"16 colours, step 2, reverse", DisplayScreen::Colour16, false, 2, -1,
       [](Effect& e) {
         e.RowsTo(0, 195, 2);
         e.Background(0);
         e.Background(1);
       }},
      {"4 colours, FastScroll, forward", DisplayScreen::Colour4, true, 2, 1,
       [](Effect& e) {
         e.RowsTo(4, 198, 2, 2);
         e.FirstBytes(k128Pixels, -1, 198);
       }},
      {"4 colours, FastScroll, reverse", DisplayScreen::Colour4, true, 2, -1,
       [](Effect& e) {
         e.RowsTo(0, 192, 2, 2);
         e.FirstBytes(k136Pixels, 194, 196);
       }},
      {"4 colours, step 1, forward", DisplayScreen::Colour4, false, 1, 1,
       [](Effect& e) {
         e.RowsTo(3, 198, 2);
         e.FirstBytes(k128Pixels, 199, 198);
         e.FirstBytes(k128Pixels, -1, 199);
       }},
      {"4 colours, step 1, reverse", DisplayScreen::Colour4, false, 1, -1,
       [](Effect& e) {
         e.RowsTo(1, 196, 2);
         e.FirstBytes(k128Pixels, 197, 198);
         e.FirstBytes(k128Pixels, 198, 199);
       }},
      {"4 colours, step 2, forward", DisplayScreen::Colour4, false, 2, 1,
       [](Effect& e) {
         e.RowsTo(4, 199, 2);
         e.FirstBytes(k128Pixels, -1, 198);
         e.FirstBytes(k128Pixels, -1, 199);
       }},
      {"4 colours, step 2, reverse", DisplayScreen::Colour4, false, 2, -1,
       [](Effect& e) {
         e.RowsTo(0, 193, 2);
         e.FirstBytes(k136Pixels, 194, 196);
         e.FirstBytes(k136Pixels, 195, 197);
         e.Background(1);
       }},
  };
  return cases;
}

TEST(ScrollMoves, EveryMoveHasTheRowEffectOfItsTable) {
  for (const auto& c : Cases()) {
    SCOPED_TRACE(c.name);
    Machine machine{MachineConfig{}};
    ASSERT_TRUE(machine.video.SetMode(c.screen == DisplayScreen::Colour16 ? mode::kEga16Color
                                                                           : mode::kCga4Color));
    const std::uint16_t scratch = machine.memory.Allocate(18002);
    FillRows(machine, c.screen);
    const Rows before = ReadRows(machine, c.screen);
    Effect effect(before);
    c.effect(effect);

    if (c.screen == DisplayScreen::Colour16) {
      MoveColour16(machine, c.step, c.direction, 0);
    } else {
      MoveColour4(machine, scratch, c.fast, c.step, c.direction, 0);
    }

    const Rows after = ReadRows(machine, c.screen);
    for (int y = 0; y < 200; ++y) {
      EXPECT_EQ(after[static_cast<std::size_t>(y)], effect.after[static_cast<std::size_t>(y)])
          << "row " << y;
    }
    if (c.screen == DisplayScreen::Colour16) {
      // A move writes what it read from the first plane to all four.
      for (int p = 1; p < 4; ++p) {
        for (std::size_t i = 0; i < 8000; ++i) {
          ASSERT_EQ(machine.memory.Plane(p)[i], machine.memory.Plane(0)[i]) << "plane " << p;
        }
      }
    } else {
      // The never-displayed bytes still read as background.
      const auto region = machine.memory.Region(Memory::kColorSegment);
      for (std::size_t i : {std::size_t{0x1F40}, std::size_t{0x3F40}}) {
        for (std::size_t k = 0; k < 192; ++k) ASSERT_EQ(region[i + k], 0) << "byte " << i + k;
      }
    }
  }
}

// With the never-displayed bytes of the 4-colour screen at background, the rows that
// the moves fill from them are what keeps the entry rows clear.
TEST(ScrollMoves, ForwardTwoRowStepsClearTheEntryRowsOfTheFourColourScreen) {
  Machine machine{MachineConfig{}};
  ASSERT_TRUE(machine.video.SetMode(mode::kCga4Color));
  FillRows(machine, DisplayScreen::Colour4);
  // Rows 198 and 199 hold nothing in the display; only the entry rows were drawn.
  for (int y : {198, 199}) {
    for (int x = 0; x < 320; ++x) machine.video.SetPixel(x, y, 0);
  }
  MoveColour4(machine, 0, false, 2, 1, 0);
  for (int y : {196, 197}) {
    for (int x = 0; x < 320; ++x) ASSERT_EQ(machine.video.Pixel(x, y), 0) << x << "," << y;
  }
}

}  // namespace
}  // namespace marquee
