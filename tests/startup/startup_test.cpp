#include "startup/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <list>
#include <sstream>
#include <string>

#include "machine/screen_dump.h"
#include "machine/cp437.h"
#include "temp_dir.h"
#include "test_host.h"

namespace marquee {
namespace {

namespace fs = std::filesystem;

// Runs in a fresh, empty directory (no SETUP.DAT) mapped as drive D:, and restores the
// process's directory afterwards.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_.Enter(); }

  struct Run {
    Next next;
    std::string console;
  };

  Run Start(Machine& machine, Session& session, std::string_view tail) {
    machine.dos.Configure({{'D', dir_.root()}}, dir_.root());
    hosts_.emplace_back().Attach(machine);
    std::ostringstream console;
    std::ostringstream errors;
    const Next next = RunStartup(machine, session, tail, console, errors);
    return {next, console.str()};
  }

  // One host per machine; a list keeps each where its machine points.
  std::list<testing::TestHost> hosts_;

 private:
  testing::TempDir dir_{"startup"};
};

TEST(StartDirectoryFrom, AppendsTheBackslashOnlyWhereItIsMissing) {
  EXPECT_EQ(StartDirectoryFrom("C:\\"), "C:\\");
  EXPECT_EQ(StartDirectoryFrom("C:\\WORK"), "C:\\WORK\\");
  EXPECT_EQ(StartDirectoryFrom("D:\\TALKS\\2024"), "D:\\TALKS\\2024\\");
  EXPECT_EQ(StartDirectoryFrom("C:\\WORK\\"), "C:\\WORK\\");
}

TEST(AdapterProbes, AnswerAsEachAdapterDoes) {
  struct Case {
    AdapterKind adapter;
    std::int16_t vga_present;
    std::int16_t ega_info;
    std::int16_t video_class;
  };
  const Case cases[] = {
      {AdapterKind::Vga, -1, 1, kVideoClassVga},
      {AdapterKind::Ega, 0, 1, kVideoClassEga},
      // An EGA on a monochrome display is not good enough for the EGA class.
      {AdapterKind::EgaMono, 0, 2, kVideoClassCga},
      {AdapterKind::Cga, 0, 0, kVideoClassCga},
      {AdapterKind::Mda, 0, 0, kVideoClassCga},
  };
  for (const Case& c : cases) {
    Machine machine(MachineConfig{c.adapter, true});
    SCOPED_TRACE(std::string(AdapterKindName(c.adapter)));
    EXPECT_EQ(VgaPresent(machine), c.vga_present);
    EXPECT_EQ(EgaInfo(machine), c.ega_info);
    EXPECT_EQ(ClassifyAdapter(machine), c.video_class);
  }
}

TEST(MouseReset, GivesTheButtonCountOrZeroWithoutADriver) {
  Machine with(MachineConfig{AdapterKind::Vga, true});
  EXPECT_EQ(MouseReset(with), 2);
  Machine without(MachineConfig{AdapterKind::Vga, false});
  ASSERT_EQ(without.MouseVectorSegment(), 0);
  EXPECT_EQ(MouseReset(without), 0);
}

TEST(ApplyCommandTail, LettersActAnywhereAndTheLastClassLetterWins) {
  struct Case {
    const char* tail;
    std::int16_t video_class;
    std::int16_t fast_scroll;
    std::int16_t regular_mirror;
    std::int16_t joystick;
  };
  // Every case starts from the VGA class with RegularMirror 0 and JoystickControl 0.
  const Case cases[] = {
      {"", kVideoClassVga, 0, 0, 0},
      {"     ", kVideoClassVga, 0, 0, 0},
      {"/f", kVideoClassVga, 1, 0, 0},
      {"/VGA", kVideoClassVga, 0, 0, 0},
      {"/EGA", kVideoClassEga, 0, 0, 0},
      {"VEC", kVideoClassCga, 0, 0, 0},
      {"VC", kVideoClassCga, 0, 0, 0},
      {"c e", kVideoClassEga, 0, 0, 0},
      {"SCRIPT", kVideoClassCga, 0, 1, 0},
      {"/j /r", kVideoClassVga, 0, 1, 1},
      {"  xyz 123 -?", kVideoClassVga, 0, 0, 0},
      {"e\rc", kVideoClassEga, 0, 0, 0},  // nothing after the carriage return counts
      {"\x82\x90", kVideoClassVga, 0, 0, 0},  // é and É are not letters of the switches
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    StartupValues startup;
    startup.VideoClass = kVideoClassVga;
    Settings settings;
    ApplyCommandTail(c.tail, startup, settings);
    EXPECT_EQ(startup.VideoClass, c.video_class);
    EXPECT_EQ(startup.FastScroll, c.fast_scroll);
    EXPECT_EQ(settings.RegularMirror, c.regular_mirror);
    EXPECT_EQ(settings.JoystickControl, c.joystick);
  }
}

TEST_F(StartupTest, ModeProofByAdapterAndTail) {
  struct Case {
    AdapterKind adapter;
    const char* tail;
    bool supported;
    std::int16_t video_class;
    bool scratch;
  };
  const Case cases[] = {
      {AdapterKind::Vga, "", true, kVideoClassVga, false},
      {AdapterKind::Ega, "", true, kVideoClassEga, false},
      {AdapterKind::Ega, "/VGA", true, kVideoClassVga, false},  // 0Dh works on the EGA
      {AdapterKind::Vga, "C", true, kVideoClassCga, true},
      {AdapterKind::Vga, "/f", true, kVideoClassVga, false},
      {AdapterKind::Cga, "", true, kVideoClassCga, true},
      {AdapterKind::Cga, "E", true, kVideoClassCga, true},  // falls back once
      {AdapterKind::Cga, "V", false, kVideoClassVga, false},  // a VGA class never falls back
      {AdapterKind::EgaMono, "", false, kVideoClassCga, false},
      {AdapterKind::EgaMono, "E", false, kVideoClassCga, false},
      {AdapterKind::Mda, "", false, kVideoClassCga, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(AdapterKindName(c.adapter)) + " tail '" + c.tail + "'");
    Machine machine(MachineConfig{c.adapter, true});
    Session session;
    const Run run = Start(machine, session, c.tail);
    EXPECT_EQ(run.next == Next::StartEditor, c.supported);
    EXPECT_EQ(session.startup.VideoClass, c.video_class);
    EXPECT_EQ(session.startup.CgaScratchBuffer != 0, c.scratch);
    if (c.scratch) {
      // 9001 words, all of them addressable.
      machine.memory.StoreWord(session.startup.CgaScratchBuffer, 9000 * 2, 0xBEEF);
      EXPECT_EQ(machine.memory.LoadWord(session.startup.CgaScratchBuffer, 9000 * 2), 0xBEEF);
    }
  }
}

TEST_F(StartupTest, UnsupportedAdapterShowsTheMessageAndEndsWithStatusOne) {
  Machine machine(MachineConfig{AdapterKind::Cga, true});
  Session session;
  const Run run = Start(machine, session, "V");
  EXPECT_EQ(run.next, Next::EndProgram);
  EXPECT_EQ(session.exit_status, kUnsupportedAdapterStatus);
  EXPECT_NE(kUnsupportedAdapterStatus, 0);
  EXPECT_EQ(run.console,
            "\n      I can't support your video card.  I can only use CGA, EGA, or VGA.\n\n");

  const std::string blank(80, ' ');
  std::string line(kUnsupportedAdapterLine);
  line.resize(80, ' ');
  const std::string screen = TextDump(machine);
  EXPECT_EQ(screen.substr(0, 81 * 4), blank + "\n" + line + "\n" + blank + "\n" + blank + "\n");
  // An empty line after the message: the cursor waits at the start of row 4.
  EXPECT_EQ(machine.video.cursor().row, 3);
  EXPECT_EQ(machine.video.cursor().col, 0);
  EXPECT_EQ(session.startup.MousePresent, 0);  // nothing after the message runs
}

TEST_F(StartupTest, FullSequenceLeavesTheValuesForTheEditor) {
  Machine machine(MachineConfig{AdapterKind::Vga, true});
  Session session;
  session.buffer[20] = "LEFT OVER";
  const Run run = Start(machine, session, "/f j");
  EXPECT_EQ(run.next, Next::StartEditor);
  EXPECT_TRUE(run.console.empty());
  EXPECT_EQ(session.startup.StartDir, "D:\\");
  EXPECT_EQ(session.startup.VideoClass, kVideoClassVga);
  EXPECT_EQ(session.startup.FastScroll, 1);
  EXPECT_EQ(session.startup.MousePresent, 2);
  // No SETUP.DAT: the defaults, then the J of the tail.
  EXPECT_EQ(session.settings.DefaultDelay, 30);
  EXPECT_EQ(session.settings.TextColor, 15);
  EXPECT_EQ(session.settings.RegularMirror, 1);
  EXPECT_EQ(session.settings.JoystickControl, 1);
  EXPECT_TRUE(session.buffer.IsBlank(20));
  EXPECT_TRUE(session.buffer.IsBlank(1));  // the frame is the editor's to write
  EXPECT_EQ(machine.video.mode(), mode::kColorText);
  std::string clear;
  for (int row = 0; row < 25; ++row) clear += std::string(80, ' ') + "\n";
  EXPECT_EQ(TextDump(machine), clear);
  EXPECT_EQ(session.editor.CurrentLine, 0);
}

TEST_F(StartupTest, SettingsFileIsReadBeforeTheTailLetters) {
  {
    std::ofstream out("SETUP.DAT", std::ios::binary);
    out << " 0  45  0  14  1  0  0 \r\n";
  }
  Machine machine(MachineConfig{AdapterKind::Vga, false});
  Session session;
  const Run run = Start(machine, session, "r");
  EXPECT_EQ(run.next, Next::StartEditor);
  EXPECT_EQ(session.settings.DefaultDelay, 45);
  EXPECT_EQ(session.settings.TextColor, 14);
  EXPECT_EQ(session.settings.BackColor, 1);
  EXPECT_EQ(session.settings.RegularMirror, 1);  // the R of the tail
  EXPECT_EQ(session.startup.MousePresent, 0);
}

TEST_F(StartupTest, StartDirectoryBelowTheDriveRootGetsItsBackslash) {
  fs::create_directories(fs::current_path() / "talks");
  Machine machine(MachineConfig{AdapterKind::Vga, true});
  Session session;
  const fs::path base = fs::current_path();
  machine.dos.Configure({{'D', base}}, base / "talks");
  hosts_.emplace_back().Attach(machine);
  std::ostringstream console;
  std::ostringstream errors;
  ASSERT_EQ(RunStartup(machine, session, "", console, errors), Next::StartEditor);
  EXPECT_EQ(session.startup.StartDir, "D:\\TALKS\\");
}

}  // namespace
}  // namespace marquee
