#include "screen/device_services.h"

#include <gtest/gtest.h>

#include "test_host.h"

namespace marquee {
namespace {

using testing::TestHost;

TEST(KeyOrMouse, KeyWaitingLeavesThePressCountersUnread) {
  Machine m{MachineConfig{}};
  m.SetMouseButton(MouseButton::Left, true);
  m.SetMouseButton(MouseButton::Left, false);
  m.PressKey({'a', 30});
  std::int16_t ascii = -1, scan = -1, left = 77, right = 88;
  KeyOrMouse(m, true, ascii, scan, left, right);
  EXPECT_EQ(ascii, 'a');
  EXPECT_EQ(scan, 30);
  EXPECT_EQ(left, 77);
  EXPECT_EQ(right, 88);
  // The press made meanwhile is counted at the next poll without a key.
  KeyOrMouse(m, true, ascii, scan, left, right);
  EXPECT_EQ(ascii, 0);
  EXPECT_EQ(scan, 0);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(right, 0);
  // Reading reset the counter.
  KeyOrMouse(m, true, ascii, scan, left, right);
  EXPECT_EQ(left, 0);
}

TEST(KeyOrMouse, NoKeyAndMouseDisabledGivesFourZeros) {
  Machine m{MachineConfig{}};
  m.SetMouseButton(MouseButton::Right, true);
  std::int16_t ascii = 5, scan = 5, left = 5, right = 5;
  KeyOrMouse(m, false, ascii, scan, left, right);
  EXPECT_EQ(ascii, 0);
  EXPECT_EQ(scan, 0);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, 0);
  // The counter was not read: it still holds the press.
  EXPECT_EQ(m.mouse.ReadPressCount(MouseButton::Right), 1);
}

TEST(KeyOrMouse, ExtendedKeyGivesZeroAndScanCode) {
  Machine m{MachineConfig{}};
  m.PressKey({0, 60});
  std::int16_t ascii = -1, scan = -1, left = 0, right = 0;
  KeyOrMouse(m, false, ascii, scan, left, right);
  EXPECT_EQ(ascii, 0);
  EXPECT_EQ(scan, 60);
}

TEST(MouseButtons, ReportsHeldStateAndNothingWithoutAMouse) {
  Machine m{MachineConfig{}};
  HeldButtons held = MouseButtons(m, true);
  EXPECT_FALSE(held.left);
  EXPECT_FALSE(held.right);
  m.SetMouseButton(MouseButton::Left, true);
  m.SetMouseButton(MouseButton::Right, true);
  held = MouseButtons(m, true);
  EXPECT_TRUE(held.left);
  EXPECT_TRUE(held.right);
  held = MouseButtons(m, false);
  EXPECT_FALSE(held.left);
  EXPECT_FALSE(held.right);

  Machine none{MachineConfig{AdapterKind::Vga, false}};
  none.SetMouseButton(MouseButton::Left, true);
  held = MouseButtons(none, true);
  EXPECT_FALSE(held.left);
  EXPECT_EQ(none.MouseReset(), 0);
  EXPECT_EQ(none.MouseVectorSegment(), 0);
}

TEST(RetraceDelay, WaitsTwentyFiveLinesPerUnitPlusOne) {
  struct Case {
    AdapterKind adapter;
    std::int16_t count;
    std::int64_t lines;
  };
  const Case cases[] = {{AdapterKind::Vga, 0, 0},     {AdapterKind::Vga, 1, 50},
                        {AdapterKind::Vga, 2, 75},    {AdapterKind::Vga, 500, 12525},
                        {AdapterKind::Cga, 1, 50},    {AdapterKind::Vga, -3, 0},
                        {AdapterKind::Ega, 40, 1025}};
  for (const auto& c : cases) {
    Machine m{MachineConfig{c.adapter, true}};
    const Nanos before = m.clock.Now();
    RetraceDelay(m, c.count);
    EXPECT_EQ(m.clock.Now() - before, m.clock.LinesToNanos(c.lines)) << "count " << c.count;
  }
}

TEST(RetraceDelay, UnitIsTwentyFiveLinesOfTheCurrentMode) {
  Machine ega{MachineConfig{AdapterKind::Ega, true}};
  ASSERT_TRUE(ega.video.SetMode(mode::kEga16Color));
  Nanos before = ega.clock.Now();
  RetraceDelay(ega, 1);
  EXPECT_NEAR(static_cast<double>(ega.clock.Now() - before), 50 / 15700.0 * 1e9, 1.0);
  ASSERT_TRUE(ega.video.SetMode(mode::kColorText));
  before = ega.clock.Now();
  RetraceDelay(ega, 1);
  EXPECT_NEAR(static_cast<double>(ega.clock.Now() - before), 50 / 21850.0 * 1e9, 1.0);
}

class BlockMoveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    segment = m.memory.Allocate(256);
    for (std::uint16_t i = 0; i < 256; ++i) m.memory.Store(segment, i, static_cast<std::uint8_t>(i));
  }
  std::uint8_t At(std::uint16_t i) const { return m.memory.Load(segment, i); }

  Machine m{MachineConfig{}};
  std::uint16_t segment = 0;
};

TEST_F(BlockMoveTest, CountZeroCopiesNothingAndCountOneExactlyOneByte) {
  std::uint16_t count = 0;
  BlockMove(m, segment, 0, segment, 100, count, MoveDirection::Upward);
  BlockMove(m, segment, 0, segment, 100, count, MoveDirection::Downward);
  EXPECT_EQ(At(100), 100);
  count = 1;
  BlockMove(m, segment, 5, segment, 100, count, MoveDirection::Upward);
  EXPECT_EQ(At(100), 5);
  EXPECT_EQ(At(101), 101);
}

TEST_F(BlockMoveTest, BackwardsNamesTheHighestWordAndCopiesItFirst) {
  std::uint16_t count = 4;
  BlockMove(m, segment, 10, segment, 12, count, MoveDirection::Downward);
  // Bytes 8..11 now stand at 10..13.
  const std::uint8_t expected[] = {8, 9, 8, 9, 10, 11, 14};
  for (std::uint16_t i = 0; i < 7; ++i) EXPECT_EQ(At(static_cast<std::uint16_t>(8 + i)), expected[i]) << i;
  EXPECT_EQ(At(7), 7);
}

TEST_F(BlockMoveTest, OverlappingBlocksCopyCorrectlyInTheirDirection) {
  std::uint16_t count = 9;  // odd: four words and one byte
  BlockMove(m, segment, 20, segment, 18, count, MoveDirection::Upward);
  for (std::uint16_t i = 0; i < 9; ++i) EXPECT_EQ(At(static_cast<std::uint16_t>(18 + i)), 20 + i);
  EXPECT_EQ(At(27), 27);

  count = 8;
  BlockMove(m, segment, 56, segment, 60, count, MoveDirection::Downward);  // words 50..57 to 54..61
  for (std::uint16_t i = 0; i < 8; ++i) EXPECT_EQ(At(static_cast<std::uint16_t>(54 + i)), 50 + i);
  EXPECT_EQ(At(53), 53);
}

TEST(BlockMove, GraphicsMemoryReadsPlaneZeroAndWritesAllPlanes) {
  Machine m{MachineConfig{}};
  ASSERT_TRUE(m.video.SetMode(mode::kEga16Color));
  m.video.SetPixel(0, 2, 15);
  m.video.SetPixel(9, 2, 1);  // only plane 0
  std::uint16_t count = 40;
  BlockMove(m, 0xA000, 80, 0xA000, 40, count, MoveDirection::Upward);
  EXPECT_EQ(m.video.Pixel(0, 1), 15);
  EXPECT_EQ(m.video.Pixel(9, 1), 15);
}

TEST(BlockMove, VideoMovesCostTheBusTimeOfEveryByteReadAndWritten) {
  Machine m{MachineConfig{}};
  ASSERT_TRUE(m.video.SetMode(mode::kEga16Color));
  const auto scratch = m.memory.Allocate(9002 * 2);
  std::uint16_t count = 7880;
  Nanos before = m.clock.Now();
  BlockMove(m, 0xA000, 0x50, 0xA000, 0x28, count, MoveDirection::Upward);
  EXPECT_EQ(m.clock.Now() - before, 2 * 7880 * Clock::kVideoBusByte);
  before = m.clock.Now();
  BlockMove(m, 0xA000, 0, scratch, 0, count, MoveDirection::Upward);
  EXPECT_EQ(m.clock.Now() - before, 7880 * Clock::kVideoBusByte);
  before = m.clock.Now();
  BlockMove(m, scratch, 0, scratch, 8000, count, MoveDirection::Upward);
  EXPECT_EQ(m.clock.Now(), before);
}

TEST(BlockMove, BlocksReachingPastARegionStayInside) {
  Machine m{MachineConfig{}};
  const std::uint16_t scratch = m.memory.Allocate(64);
  auto fill = [](std::span<std::uint8_t> bytes, int seed) {
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + seed);
  };
  std::vector<std::span<std::uint8_t>> neighbours = {m.memory.Region(Memory::kMonoTextSegment),
                                                     m.memory.Region(scratch)};
  for (int p = 0; p < Memory::kPlanes; ++p) neighbours.push_back(m.memory.Plane(p));
  for (std::size_t i = 0; i < neighbours.size(); ++i) fill(neighbours[i], static_cast<int>(i) + 1);
  fill(m.memory.Region(Memory::kColorSegment), 9);
  std::vector<std::vector<std::uint8_t>> before;
  for (auto bytes : neighbours) before.emplace_back(bytes.begin(), bytes.end());
  const std::uint8_t first = m.memory.Load(Memory::kColorSegment, 0x7000);

  const std::uint16_t count = 0xFFFF;
  BlockMove(m, 0xB800, 0x7000, 0xB800, 0x7F00, count, MoveDirection::Upward);
  EXPECT_EQ(m.memory.Load(Memory::kColorSegment, 0x7F00), first);
  BlockMove(m, 0xB800, 0x10, 0xB800, 0xFFF0, count, MoveDirection::Downward);
  // What lies past the region's end is not written, neither in the memory beside it.
  for (std::size_t i = 0; i < neighbours.size(); ++i) {
    EXPECT_TRUE(std::equal(neighbours[i].begin(), neighbours[i].end(), before[i].begin()))
        << "region " << i;
  }
}

TEST(ReverseString, ReversesInPlace) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"a", "a"}, {"abc", "cba"}, {"abcd", "dcba"}};
  for (const auto& [in, out] : cases) {
    std::string s = in;
    ReverseString(s);
    EXPECT_EQ(s, out);
  }
}

TEST(ReadKeyText, GivesEmptyOneCharacterOrZeroAndScan) {
  Machine m{MachineConfig{}};
  EXPECT_EQ(ReadKeyText(m), "");
  m.PressKey({'x', 45});
  m.PressKey({0, 72});
  EXPECT_EQ(ReadKeyText(m), "x");
  EXPECT_EQ(ReadKeyText(m), std::string("\0\x48", 2));
}

TEST(DiscardTypeAhead, ThrowsAwayUpToFifteenKeysWithoutWaiting) {
  Machine m{MachineConfig{}};
  TestHost host;
  host.Attach(m);
  for (int i = 0; i < 15; ++i) m.PressKey({'a', 30});
  DiscardTypeAhead(m);
  EXPECT_TRUE(m.keyboard.empty());
  // With nothing pending, the fifteen reads are the first of an idle run: none yields.
  DiscardTypeAhead(m);
  EXPECT_EQ(host.yields, 0);
}

}  // namespace
}  // namespace marquee
