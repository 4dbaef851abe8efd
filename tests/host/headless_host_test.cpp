#include "host/headless/headless_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/screen_dump.h"
#include "machine/machine.h"
#include "screen/text_writer.h"
#include "temp_dir.h"

namespace marquee {
namespace {

Script Parse(const std::string& text) {
  Script script;
  std::string error;
  EXPECT_TRUE(ParseScript("t.script", text, script, &error)) << error;
  return script;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class HeadlessHostTest : public ::testing::Test {
 protected:

  // A program that reads keys until the run ends, noting when each one arrived.
  int ReadKeysUntilEnd(Machine& machine, std::vector<std::pair<Key, Nanos>>& keys) {
    try {
      for (;;) {
        Key k = machine.ReadKey();
        keys.push_back({k, machine.clock.Now()});
      }
    } catch (const RunEnded& end) {
      return end.status();
    }
  }

  testing::TempDir temp{"headless"};
  const std::filesystem::path dir = temp.root();
  Machine m{MachineConfig{}};
};

TEST_F(HeadlessHostTest, KeysArriveOnePaceApartAndWaitLengthensTheGap) {
  HeadlessHost host(m, Parse("type ab\nwait 200\nkey Esc\npace 10\nkey F2\n"), dir, dir);
  m.AttachHost(&host);
  std::vector<std::pair<Key, Nanos>> keys;
  EXPECT_EQ(ReadKeysUntilEnd(m, keys), 0);
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0].first, (Key{'a', 30}));
  EXPECT_EQ(keys[3].first, (Key{0, 60}));
  const double ms = static_cast<double>(kMillisecond);
  EXPECT_NEAR(static_cast<double>(keys[0].second) / ms, 50, 2);
  EXPECT_NEAR(static_cast<double>(keys[1].second - keys[0].second) / ms, 50, 2);
  EXPECT_NEAR(static_cast<double>(keys[2].second - keys[1].second) / ms, 250, 2);
  EXPECT_NEAR(static_cast<double>(keys[3].second - keys[2].second) / ms, 10, 2);
}

TEST_F(HeadlessHostTest, BurstFillsTheBufferAndDropsTheRestWithBeeps) {
  HeadlessHost host(m, Parse("burst 0123456789abcdefghij\nbeeps 5\n"), dir, dir);
  m.AttachHost(&host);
  std::vector<std::pair<Key, Nanos>> keys;
  EXPECT_EQ(ReadKeysUntilEnd(m, keys), 0);
  EXPECT_EQ(keys.size(), 15u);
  EXPECT_EQ(m.speaker.beeps(), 5u);
}

TEST_F(HeadlessHostTest, FailedChecksEndTheRunWithTheirLine) {
  HeadlessHost host(m, Parse("key a\nbeeps 1\n"), dir, dir);
  m.AttachHost(&host);
  try {
    for (;;) m.ReadKey();
  } catch (const RunEnded& end) {
    EXPECT_EQ(end.status(), kScriptCheckFailed);
    EXPECT_STREQ(end.what(), "t.script:2: expected 1 beeps, heard 0");
  }
}

TEST_F(HeadlessHostTest, ExpectFileChecksExistenceAndBytes) {
  std::ofstream(dir / "SETUP.DAT", std::ios::binary) << " 0 ";
  HeadlessHost ok(m, Parse("expect-file SETUP.DAT 20 30 20\nexpect-file SETUP.DAT\n"), dir, dir);
  m.AttachHost(&ok);
  std::vector<std::pair<Key, Nanos>> keys;
  EXPECT_EQ(ReadKeysUntilEnd(m, keys), 0);
  HeadlessHost bad(m, Parse("expect-file SETUP.DAT 20\n"), dir, dir);
  m.AttachHost(&bad);
  EXPECT_EQ(ReadKeysUntilEnd(m, keys), kScriptCheckFailed);
  HeadlessHost missing(m, Parse("expect-file NOPE.DAT\n"), dir, dir);
  m.AttachHost(&missing);
  EXPECT_EQ(ReadKeysUntilEnd(m, keys), kScriptCheckFailed);
}

TEST_F(HeadlessHostTest, DumpReadsBackWhatFastPrintWrote) {
  HeadlessHost host(m, Parse("dump screen\n"), dir, dir);
  m.AttachHost(&host);
  const std::string text = std::string("Caf") + static_cast<char>(130) + " " +
                           static_cast<char>(201) + static_cast<char>(205) + static_cast<char>(187);
  FastPrint(m, text, 3, 5, 30, 0, 1);
  FastPrint(m, "blink", 25, 76, 143, 0, 1);
  m.video.SetCursorPosition(12, 27);
  m.video.SetCursorShape(13, 14);
  std::vector<std::pair<Key, Nanos>> keys;
  EXPECT_EQ(ReadKeysUntilEnd(m, keys), 0);

  const std::string txt = ReadFile(dir / "screen.txt");
  std::vector<std::string> lines;
  std::istringstream in(txt);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[2], "    Café ╔═╗" + std::string(80 - 12, ' '));
  EXPECT_EQ(lines[24], std::string(75, ' ') + "blink");

  const std::string attr = ReadFile(dir / "screen.attr");
  std::istringstream ain(attr);
  std::vector<std::string> arows;
  for (std::string line; std::getline(ain, line);) arows.push_back(line);
  ASSERT_EQ(arows.size(), 25u);
  EXPECT_EQ(arows[2].substr(0, 4 * 3 + 2), "07 07 07 07 1E");
  EXPECT_EQ(arows[24].substr(75 * 3), "8F 8F 8F 8F 8F");
  EXPECT_EQ(ReadFile(dir / "screen.cursor"), "13 28 13 14\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "screen.ppm"));
}

TEST_F(HeadlessHostTest, GraphicsDumpIsABinaryPpmInPaletteColours) {
  HeadlessHost host(m, Parse("dump gfx\n"), dir, dir);
  m.AttachHost(&host);
  ASSERT_TRUE(m.video.SetMode(mode::kEga16Color));
  m.video.SetPaletteEntry(15, 14);
  m.video.SetPixel(1, 0, 15);
  std::vector<std::pair<Key, Nanos>> keys;
  EXPECT_EQ(ReadKeysUntilEnd(m, keys), 0);
  const std::string ppm = ReadFile(dir / "gfx.ppm");
  const std::string header = "P6\n320 200\n255\n";
  ASSERT_EQ(ppm.size(), header.size() + 320 * 200 * 3);
  EXPECT_EQ(ppm.substr(0, header.size()), header);
  EXPECT_EQ(ppm.substr(header.size(), 6), std::string("\0\0\0\xFF\xFF\x55", 6));
  EXPECT_EQ(ReadFile(dir / "gfx.cursor").empty(), false);
}

}  // namespace
}  // namespace marquee

namespace marquee {
namespace {

TEST(HeadlessHostWaits, DumpsFallingDueInsideALongWaitShowTheScreenOfThatWait) {
  Machine m{MachineConfig{}};
  const testing::TempDir temp("headless-wait");
  const std::filesystem::path dir = temp.root();
  HeadlessHost host(m, Parse("wait 500\ndump during\nkey a\n"), dir, dir);
  m.AttachHost(&host);
  FastPrint(m, "half-made picture    ", 4, 11, 12, 0, 1);
  // Short waits in a row (a scroll step's) carry out nothing even when a dump is due.
  for (int i = 0; i < 40; ++i) m.clock.WaitLines(25 * 41);
  FastPrint(m, "shown during the wait", 4, 11, 12, 0, 1);
  m.clock.WaitLines(25 * 3001);  // about 2.4 s without a poll
  FastPrint(m, "after the wait       ", 4, 11, 12, 0, 1);
  try {
    for (;;) m.ReadKey();
  } catch (const RunEnded& end) {
    EXPECT_EQ(end.status(), 0);
  }
  const std::string txt = ReadFile(dir / "during.txt");
  EXPECT_NE(txt.find("shown during the wait"), std::string::npos);
}

}  // namespace
}  // namespace marquee
