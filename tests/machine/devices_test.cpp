#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "machine/machine.h"
#include "test_host.h"

namespace marquee {
namespace {

using testing::TestHost;

TEST(Keyboard, HoldsFifteenKeysInOrderAndDropsTheSixteenthWithABeep) {
  Machine m{MachineConfig{}};
  for (int i = 0; i < 16; ++i) m.PressKey({static_cast<std::uint8_t>('a' + i), 30});
  EXPECT_EQ(m.keyboard.size(), 15u);
  EXPECT_EQ(m.speaker.beeps(), 1u);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(m.keyboard.Pop()->ascii, 'a' + i);
  EXPECT_FALSE(m.keyboard.Pop());
  // The ring wraps.
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 10; ++i) m.PressKey({static_cast<std::uint8_t>(i), 0});
    for (int i = 0; i < 10; ++i) EXPECT_EQ(m.keyboard.Pop()->ascii, i);
  }
}

TEST(Mouse, CountsPressesUntilReadAndReportsHeldButtons) {
  Mouse mouse(true);
  mouse.SetButton(MouseButton::Left, true);
  mouse.SetButton(MouseButton::Left, true);  // still held: no second press
  mouse.SetButton(MouseButton::Left, false);
  mouse.SetButton(MouseButton::Left, true);
  EXPECT_EQ(mouse.ButtonStatus(), 1);
  EXPECT_EQ(mouse.ReadPressCount(MouseButton::Left), 2);
  EXPECT_EQ(mouse.ReadPressCount(MouseButton::Left), 0);
  EXPECT_EQ(mouse.ReadPressCount(MouseButton::Right), 0);
  mouse.SetButton(MouseButton::Right, true);
  EXPECT_EQ(mouse.ButtonStatus(), 3);
  EXPECT_EQ(mouse.ButtonCount(), 2);
  Mouse none(false);
  none.SetButton(MouseButton::Left, true);
  EXPECT_EQ(none.ButtonStatus(), 0);
  EXPECT_EQ(none.ButtonCount(), 0);
}

TEST(Video, ProbesAnswerByAdapterKind) {
  struct Case {
    AdapterKind kind;
    std::uint8_t display_combination;
    bool ega_answers;
    std::uint8_t bh;
  };
  const Case cases[] = {{AdapterKind::Vga, 0x1A, true, 0},   {AdapterKind::Ega, 0, true, 0},
                        {AdapterKind::EgaMono, 0, true, 1}, {AdapterKind::Cga, 0, false, 0},
                        {AdapterKind::Mda, 0, false, 0}};
  for (const auto& c : cases) {
    Machine m{MachineConfig{c.kind, true}};
    EXPECT_EQ(m.video.ReadDisplayCombination(), c.display_combination) << AdapterKindName(c.kind);
    const EgaInformation info = m.video.ReadEgaInformation();
    EXPECT_EQ(info.bl <= 3, c.ega_answers) << AdapterKindName(c.kind);
    if (c.ega_answers) {
      EXPECT_EQ(info.bh, c.bh);
    }
  }
}

TEST(Video, ModesExistPerAdapter) {
  const std::uint8_t modes[] = {mode::kColorText, mode::kCga4Color, mode::kCga2Color,
                                mode::kEga16Color, mode::kEgaHigh};
  struct Case {
    AdapterKind kind;
    bool expected[5];
  };
  const Case cases[] = {{AdapterKind::Vga, {true, true, true, true, true}},
                        {AdapterKind::Ega, {true, true, true, true, true}},
                        {AdapterKind::Cga, {true, true, true, false, false}},
                        {AdapterKind::EgaMono, {true, false, false, false, false}},
                        {AdapterKind::Mda, {true, false, false, false, false}}};
  for (const auto& c : cases) {
    Machine m{MachineConfig{c.kind, true}};
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(m.video.SetMode(modes[i]), c.expected[i])
          << AdapterKindName(c.kind) << " mode " << int{modes[i]};
    }
  }
}

TEST(Video, ModeSetUpdatesBiosDataAndClearsMemory) {
  Machine m{MachineConfig{}};
  EXPECT_EQ(m.bios.columns, 80);
  EXPECT_EQ(m.bios.page_length, 4096);
  EXPECT_EQ(m.bios.crt_base_port, 0x3D4);
  m.memory.Store(0xB800, 4096 * 3 + 10, 'Z');
  ASSERT_TRUE(m.video.SetMode(mode::kColorText));
  EXPECT_EQ(m.memory.Load(0xB800, 4096 * 3 + 10), ' ');
  EXPECT_EQ(m.memory.Load(0xB800, 4096 * 3 + 11), 7);
  ASSERT_TRUE(m.video.SetMode(mode::kEga16Color));
  EXPECT_EQ(m.bios.columns, 40);
  EXPECT_EQ(m.video.Width(), 320);
  EXPECT_EQ(m.video.Height(), 200);
  m.video.SetPixel(5, 5, 9);
  m.video.SetPaletteEntry(15, 4);
  ASSERT_TRUE(m.video.SetMode(mode::kEga16Color));
  EXPECT_EQ(m.video.Pixel(5, 5), 0);
  EXPECT_EQ(m.video.PaletteEntry(15), 15);

  Machine mono{MachineConfig{AdapterKind::Mda, true}};
  EXPECT_EQ(mono.bios.crt_base_port, 0x3B4);
  EXPECT_TRUE(mono.bios.Monochrome());
  ASSERT_TRUE(mono.video.SetMode(mode::kColorText));
  EXPECT_EQ(mono.video.mode(), mode::kMonoText);
  EXPECT_EQ(mono.video.TextSegment(), Memory::kMonoTextSegment);
}

TEST(Video, PixelLayoutsMatchTheModes) {
  Machine m{MachineConfig{}};
  ASSERT_TRUE(m.video.SetMode(mode::kEga16Color));
  m.video.SetPixel(9, 3, 0b0101);
  EXPECT_EQ(m.memory.Plane(0)[40 * 3 + 1], 0x40);
  EXPECT_EQ(m.memory.Plane(1)[40 * 3 + 1], 0x00);
  EXPECT_EQ(m.memory.Plane(2)[40 * 3 + 1], 0x40);
  EXPECT_EQ(m.video.Pixel(9, 3), 5);

  ASSERT_TRUE(m.video.SetMode(mode::kCga4Color));
  m.video.SetPixel(5, 0, 3);
  m.video.SetPixel(5, 7, 2);
  EXPECT_EQ(m.memory.Load(0xB800, 1), 0b00110000);
  EXPECT_EQ(m.memory.Load(0xB800, 0x2000 + 80 * 3 + 1), 0b00100000);
  EXPECT_EQ(m.video.Pixel(5, 7), 2);

  ASSERT_TRUE(m.video.SetMode(mode::kCga2Color));
  m.video.SetPixel(639, 199, 1);
  EXPECT_EQ(m.memory.Load(0xB800, 0x2000 + 80 * 99 + 79), 0x01);
  // Stores outside the screen are dropped.
  m.video.SetPixel(640, 0, 1);
  m.video.SetPixel(-1, 0, 1);
  m.video.SetPixel(0, 200, 1);
}

// What the window compares to see whether the screen changed must hold every pixel.
TEST(Video, VisibleMemoryHoldsEveryPixelOfTheMode) {
  Machine m{MachineConfig{}};
  auto snapshot = [&m] {
    std::vector<std::uint8_t> bytes;
    const VisibleMemory visible = m.video.Visible();
    for (int i = 0; i < visible.count; ++i) {
      const auto part = visible.parts[static_cast<std::size_t>(i)];
      bytes.insert(bytes.end(), part.begin(), part.end());
    }
    return bytes;
  };
  for (std::uint8_t mode : {mode::kEga16Color, mode::kEgaHigh, mode::kCga4Color, mode::kCga2Color}) {
    ASSERT_TRUE(m.video.SetMode(mode));
    const int w = m.video.Width();
    const int h = m.video.Height();
    for (auto [x, y] : {std::pair{0, 0}, std::pair{w - 1, 0}, std::pair{0, h - 1}, std::pair{w - 1, h - 1},
                        std::pair{w / 2, h / 2 + 1}}) {
      const auto before = snapshot();
      m.video.SetPixel(x, y, 1);
      EXPECT_NE(snapshot(), before) << "mode " << int{mode} << " pixel " << x << "," << y;
    }
  }
  ASSERT_TRUE(m.video.SetMode(mode::kColorText));
  const auto before = snapshot();
  m.memory.Store(Memory::kColorSegment, 2 * (80 * 25 - 1) + 1, 0x1F);  // last cell's attribute
  EXPECT_NE(snapshot(), before);
  EXPECT_EQ(before.size(), 4000u);
}

TEST(Video, TeletypeDrawsInGraphicsCellsAndMovesTheCursor) {
  Machine m{MachineConfig{}};
  ASSERT_TRUE(m.video.SetMode(mode::kEgaHigh));
  m.video.SetCursorPosition(15, 29);
  m.video.WriteTeletype("AB\r\n", 15);
  EXPECT_EQ(m.video.cursor().row, 16);
  EXPECT_EQ(m.video.cursor().col, 0);

  ASSERT_TRUE(m.video.SetMode(mode::kColorText));
  m.video.WriteTeletype("\r\nhello", 7);
  EXPECT_EQ(m.memory.Load(0xB800, 160), 'h');
  EXPECT_EQ(m.video.cursor().col, 5);
}

TEST(Clock, LineRatesByAdapterAndMode) {
  EXPECT_EQ(ScanLineRate(AdapterKind::Vga, mode::kEga16Color), 31469.0);
  EXPECT_EQ(ScanLineRate(AdapterKind::Vga, mode::kColorText), 31469.0);
  EXPECT_EQ(ScanLineRate(AdapterKind::Cga, mode::kCga4Color), 15700.0);
  EXPECT_EQ(ScanLineRate(AdapterKind::Ega, mode::kEga16Color), 15700.0);
  EXPECT_EQ(ScanLineRate(AdapterKind::Ega, mode::kCga4Color), 15700.0);
  EXPECT_EQ(ScanLineRate(AdapterKind::Ega, mode::kEgaHigh), 21850.0);
  EXPECT_EQ(ScanLineRate(AdapterKind::Ega, mode::kColorText), 21850.0);
  EXPECT_EQ(ScanLineRate(AdapterKind::Mda, mode::kMonoText), 18432.0);
  EXPECT_EQ(ScanLineRate(AdapterKind::EgaMono, mode::kMonoText), 18432.0);
}

TEST(Machine, IdlePollsYieldFromTheSixteenthOn) {
  Machine m{MachineConfig{}};
  TestHost host;
  host.Attach(m);
  for (int i = 0; i < 15; ++i) m.KeyWaiting();
  EXPECT_EQ(host.yields, 0);
  m.KeyWaiting();
  EXPECT_EQ(host.yields, 1);
  m.MouseButtonStatus();
  EXPECT_EQ(host.yields, 2);
  // Work between polls (a store into video memory, a wait) starts a new run.
  m.memory.Store(0xB800, 0, 'x');
  for (int i = 0; i < 15; ++i) m.KeyWaiting();
  EXPECT_EQ(host.yields, 2);
  m.clock.WaitLines(1);
  for (int i = 0; i < 15; ++i) m.KeyWaiting();
  EXPECT_EQ(host.yields, 2);
  // A poll that finds input ends the run too.
  m.memory.Store(0xB800, 0, 'y');
  for (int i = 0; i < 10; ++i) m.KeyWaiting();
  m.PressKey({'k', 37});
  m.ReadKey();
  for (int i = 0; i < 15; ++i) m.KeyWaiting();
  EXPECT_EQ(host.yields, 2);
  m.KeyWaiting();
  EXPECT_EQ(host.yields, 3);
}

TEST(Memory, AccessesOutsideARegionAreHarmless) {
  Activity activity;
  Memory memory(activity);
  EXPECT_EQ(memory.Load(0x1234, 0), 0);
  memory.Store(0x1234, 0, 5);
  memory.Store(0xB800, 0x9000, 5);
  EXPECT_EQ(memory.Load(0xB800, 0x9000), 0);
  const auto seg = memory.Allocate(10);
  memory.Store(seg, 9, 1);
  memory.Store(seg, 10, 1);
  EXPECT_EQ(memory.Load(seg, 9), 1);
  EXPECT_EQ(memory.Load(seg, 10), 0);
}

}  // namespace
}  // namespace marquee
