#include "host/headless/headless_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/headless/dump_files.h"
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

TEST_F(HeadlessHostTest, ALoopThatPollsWithoutEverLettingTimePassStillGetsItsKeys) {
  // Work between the polls keeps them from being idle, so none yields: only the guard
  // lets time pass, a millisecond once kPollsWithoutTime polls in a row found the clock
  // where it was (the first poll has none before it).
  HeadlessHost host(m, Parse("pace 2\nkey a\n"), dir, dir);
  m.AttachHost(&host);
  long polls = 0;
  std::optional<Key> key;
  while (!key) {
    m.activity.Note();
    key = m.KeyWaiting();
    ++polls;
  }
  EXPECT_EQ(key, (Key{'a', 30}));
  EXPECT_EQ(m.clock.Now(), 2 * kMillisecond);
  EXPECT_EQ(polls, 2 * (HeadlessHost::kPollsWithoutTime + 1) + 1);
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

namespace marquee {
namespace {

// A program idling as the program's screens do: going round a loop of polls and taking
// in what it finds without storing or waiting (so that its polls stay idle), noting the
// clock and the place in its round at which it saw each change.
enum class Poll { Key, Buttons, LeftPresses };

struct Seen {
  char what;  // 'k' a key, 'b' the held buttons changed, 'p' a press
  std::size_t poll;
  Nanos at;
  bool operator==(const Seen&) const = default;
};

struct IdleRun {
  std::vector<Seen> seen;
  std::int64_t polls = 0;
  Nanos end = 0;
  int status = -1;
  std::vector<std::pair<std::int64_t, Nanos>> frames;  // with a virtual display
};

// Runs `script` on such a program after a first wait of `lines` scan lines (so that the
// clock stands between whole milliseconds), stepping every idle poll or not.
IdleRun RunIdle(const std::string& script, const std::vector<Poll>& round, bool step,
                std::int64_t lines, bool with_display = false) {
  Machine m{MachineConfig{}};
  const testing::TempDir temp("idle");
  HeadlessHost host(m, Parse(script), temp.root(), temp.root());
  if (step) host.StepEveryIdlePoll();
  IdleRun run;
  VirtualDisplay display(10, PresentationOptions{64, 48, false},
                         [&run](const VirtualDisplay::Frame& f) {
                           run.frames.emplace_back(f.index, f.time);
                         });
  if (with_display) host.SetDisplay(&display);
  m.AttachHost(&host);
  m.clock.WaitLines(lines);
  std::uint16_t held = 0;
  try {
    for (;;) {
      for (std::size_t i = 0; i < round.size(); ++i) {
        ++run.polls;
        switch (round[i]) {
          case Poll::Key:
            if (m.KeyWaiting()) {
              m.keyboard.Pop();
              run.seen.push_back({'k', i, m.clock.Now()});
            }
            break;
          case Poll::Buttons:
            if (const std::uint16_t now = m.MouseButtonStatus(); now != held) {
              held = now;
              run.seen.push_back({'b', i, m.clock.Now()});
            }
            break;
          case Poll::LeftPresses:
            if (m.MousePressCount(MouseButton::Left) != 0) run.seen.push_back({'p', i, m.clock.Now()});
            break;
        }
      }
    }
  } catch (const RunEnded& end) {
    run.status = end.status();
  }
  run.end = m.clock.Now();
  return run;
}

using P = Poll;
const std::vector<Poll> kRounds[] = {
    {P::Key},
    {P::Buttons, P::Key},
    {P::Key, P::LeftPresses, P::Buttons},
    {P::Buttons, P::Buttons, P::Key, P::LeftPresses, P::Key},
};
// What each round sees of the first test's script: the keys, and the buttons (a change
// each down and up) and the presses where it polls them.
constexpr std::size_t kChangesSeen[] = {2, 6, 8, 8};

TEST(HeadlessHostIdleRests, ALongRestPassesAtOnceAndEverythingComesWhereSteppingBringsIt) {
  // Rests a little longer than the polls passed at once, so that some pass and the last
  // ones are stepped; a release of a button, which an idle loop does not count as
  // input, and commands falling due at any place in the round.
  const std::string script =
      "mouse left down\nwait 720750\nmouse left up\nwait 721001\nkey a\nwait 760003\n"
      "mouse left down\nwait 1441441\nmouse left up\npace 7\nkey b\n";
  for (std::size_t r = 0; r < std::size(kRounds); ++r) {
    const auto& round = kRounds[r];
    SCOPED_TRACE(round.size());
    {
      // The clock on a whole millisecond, or between two.
      const std::int64_t lines = r % 2 == 0 ? 0 : 7;
      const IdleRun stepped = RunIdle(script, round, true, lines);
      const IdleRun skipped = RunIdle(script, round, false, lines);
      ASSERT_EQ(stepped.status, 0);
      ASSERT_EQ(stepped.seen.size(), kChangesSeen[r]);
      EXPECT_EQ(skipped.status, 0);
      EXPECT_EQ(skipped.seen, stepped.seen);
      EXPECT_EQ(skipped.end, stepped.end);
      // Over 3.6 million polls stepped; passing whole rounds leaves fewer than a round of
      // skipped polls for each command.
      EXPECT_GT(stepped.polls, 3'600'000);
      EXPECT_LT(skipped.polls, 6 * HeadlessHost::kIdleSkipPolls);
    }
  }
}

TEST(HeadlessHostIdleRests, AVirtualDisplayStillPresentsEveryRefreshOfTheRest) {
  const std::string script = "wait 800000\nkey a\nwait 10\nmouse left down\n";
  const IdleRun stepped = RunIdle(script, kRounds[1], true, 3, true);
  const IdleRun skipped = RunIdle(script, kRounds[1], false, 3, true);
  EXPECT_EQ(skipped.seen, stepped.seen);
  ASSERT_GT(stepped.frames.size(), 8000u);
  EXPECT_EQ(skipped.frames, stepped.frames);
}

TEST(HeadlessHostIdleRests, AWaitOfThirtyYearsInAnIdleLoopEndsInAFewPolls) {
  // Stepping it would take a million million polls. Stepping rests shorter by a
  // multiple of the round's length in polls brings everything that much earlier, at
  // the same polls of the round.
  const std::int64_t wait = kMaxScriptMilliseconds - 1;
  constexpr std::int64_t kEveryRound = 60;  // a multiple of each round's length
  const std::int64_t shorter = wait % kEveryRound + 1000 * kEveryRound;
  auto script = [](std::int64_t ms) {
    return "wait " + std::to_string(ms) + "\nkey a\nwait " + std::to_string(ms) +
           "\nmouse left down\n";
  };
  for (const auto& round : kRounds) {
    SCOPED_TRACE(round.size());
    const IdleRun skipped = RunIdle(script(wait), round, false, 5);
    const IdleRun stepped = RunIdle(script(shorter), round, true, 5);
    ASSERT_EQ(skipped.status, 0);
    EXPECT_LT(skipped.polls, 3 * HeadlessHost::kIdleSkipPolls);
    ASSERT_FALSE(stepped.seen.empty());
    ASSERT_EQ(skipped.seen.size(), stepped.seen.size());
    const Nanos later = (wait - shorter) * kMillisecond;
    for (std::size_t i = 0; i < stepped.seen.size(); ++i) {
      // The key comes after one rest, the button (where it is polled) after two.
      const Nanos rests = stepped.seen[i].what == 'k' ? 1 : 2;
      EXPECT_EQ(skipped.seen[i].what, stepped.seen[i].what);
      EXPECT_EQ(skipped.seen[i].poll, stepped.seen[i].poll);
      EXPECT_EQ(skipped.seen[i].at, stepped.seen[i].at + rests * later);
    }
    EXPECT_EQ(skipped.end, stepped.end + 2 * later);
  }
}

}  // namespace
}  // namespace marquee
