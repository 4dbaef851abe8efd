#include "editor/config_screen.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/editor_fixture.h"
#include "screen/text_writer.h"
#include "temp_dir.h"

namespace marquee {
namespace {

namespace fs = std::filesystem;

// The box opens over whatever is on the screen, in a directory of its own where S
// writes SETUP.DAT.
class ConfigScreen : public testing::EditorTest {
 protected:
  void SetUp() override {
    dir_.Enter();
    machine.video.ClearScreen();
    session.settings = Settings{0, 30, 1, 15, 0, 0, 0};
  }
  Next Run(std::string_view keys) {
    for (char c : keys) {
      if (c == '\x1b') host.Esc();
      else host.Char(c);
    }
    const Next next = ConfigureSettings(machine, session);
    EXPECT_TRUE(host.Done());
    return next;
  }
  std::string ShownDelay() const { return Cells(4, 46, 3); }
  static std::string Get(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  testing::TempDir dir_{"config"};
};

TEST_F(ConfigScreen, DrawsTheBoxOverTheScreen) {
  const std::vector<std::string> expected = {
      "╔══════════════════════════════╗",
      "║     Default Delay = 030  <>  ║",
      "║  Regular / Mirror = R    RM  ║",
      "║  Joystick Control = N    YN  ║",
      "║ Text/Bkgrnd Colors: TEST TB  ║",
      "╠══════════════════════════════╣",
      "║To make a change, press one of║",
      "║the letters next to the entry.║",
      "║Press S to save or Esc to exit║",
      "╠══════════════════════════════╣",
      "║Default Delay: Display speed. ║",
      "║Lower numbers = faster speed. ║",
      "║                              ║",
      "║Regular / Mirror: Mirror will ║",
      "║display the text backwards.   ║",
      "║                              ║",
      "║Joystick Control: Enables or  ║",
      "║disables joystick control.    ║",
      "║                              ║",
      "║Colors: Text display settings.║",
      "╚══════════════════════════════╝",
  };
  FastPrint(machine, "EDITOR", 3, 1, 7, 0, true);
  Run("\x1b");
  for (int row = 3; row <= 23; ++row) EXPECT_EQ(Cells(row, 24, 32), expected[row - 3]) << "row " << row;
  EXPECT_EQ(Cells(3, 1, 6), "EDITOR");  // not cleared
  EXPECT_EQ(Cells(2, 24, 32), std::string(32, ' '));
  EXPECT_TRUE(machine.video.cursor().Hidden());
  struct Cell {
    int row, col, attribute;
  };
  for (const Cell& c : std::vector<Cell>{{3, 24, 15},  {4, 26, 11},  {4, 46, 15},  {4, 51, 31}, {5, 46, 15},
                                         {7, 45, 11},  {7, 46, 15},  {9, 25, 14},  {11, 31, 11}, {11, 32, 14},
                                         {11, 44, 11}, {11, 47, 14}, {13, 25, 11}, {13, 38, 15}, {16, 40, 11},
                                         {16, 41, 15}, {19, 25, 11}, {22, 31, 15}, {22, 30, 11}}) {
    EXPECT_EQ(AttrAt(c.row, c.col), c.attribute) << c.row << "," << c.col;
  }
}

TEST_F(ConfigScreen, ColourSampleInTheSettingsColours) {
  session.settings.TextColor = 14;
  session.settings.BackColor = 1;
  Run("\x1b");
  for (int col = 46; col <= 49; ++col) EXPECT_EQ(AttrAt(7, col), 0x1E);
}

// The keys change the delay at once; the last drawing shows the value before Esc.
TEST_F(ConfigScreen, DelayKeys) {
  struct Case {
    int start;
    std::string keys;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {0, "<", "500"},    {500, ">", "000"}, {495, ">", "500"}, {5, ",", "000"},  {30, ".", "035"},
      {30, "<<<", "015"}, {30, "", "030"},   {7, "", "007"},    {30, "RYTBMNx", "030"},
      // A value from a hand-edited file: shown as not fitting, the keys still work on it.
      {1000, "", "???"},  {-5, "", "???"},   {-5, "<", "500"},  {-5, ">", "000"},  {32767, ">", "000"},
      {-32768, "<", "500"}, {999, "", "999"},
      // Each key checks only the end it moves towards.
      {1000, "<", "995"}, {600, "<", "595"}, {-12, ">", "???"}, {-7, ">>", "003"}, {501, "<", "496"},
  };
  for (const auto& c : cases) {
    session.settings.DefaultDelay = static_cast<std::int16_t>(c.start);
    EXPECT_EQ(Run(c.keys + "\x1b"), Next::RefreshEditor) << c.start << " " << c.keys;
    EXPECT_EQ(ShownDelay(), c.shown) << c.start << " " << c.keys;
    EXPECT_EQ(session.settings.DefaultDelay, c.start) << "Esc restores";
  }
  EXPECT_FALSE(fs::exists("SETUP.DAT"));
}

// The letters of the value area act, in either case, and the area shows what holds.
TEST_F(ConfigScreen, LettersSetDirectionJoystickAndColours) {
  struct Case {
    Settings start;
    std::string keys;
    Settings after;
    std::string mirror_shown, joystick_shown;
  };
  const Settings defaults{0, 30, 1, 15, 0, 0, 0};
  const std::vector<Case> cases = {
      {defaults, "", defaults, "R", "N"},
      {defaults, "M", {0, 30, 0, 15, 0, 0, 0}, "M", "N"},
      {defaults, "mR", defaults, "R", "N"},
      {defaults, "Y", {1, 30, 1, 15, 0, 0, 0}, "R", "Y"},
      {{1, 30, 1, 15, 0, 0, 0}, "n", defaults, "R", "N"},
      // T and B step through the sixteen colours and wrap round.
      {defaults, "T", {0, 30, 1, 0, 0, 0, 0}, "R", "N"},
      {defaults, "tBb", {0, 30, 1, 0, 2, 0, 0}, "R", "N"},
      {{0, 30, 1, 14, 15, 0, 0}, "TB", {0, 30, 1, 15, 0, 0, 0}, "R", "N"},
      // Values from a hand-edited file: any mirror value but 0 is regular, any joystick
      // value but 0 is on; a colour outside 0..15 starts again at 0.
      {{7, 30, 2, -1, 99, 0, 0}, "", {7, 30, 2, -1, 99, 0, 0}, "R", "Y"},
      {{7, 30, 2, -1, 99, 0, 0}, "TB", {7, 30, 2, 0, 0, 0, 0}, "R", "Y"},
      // Letters the box does not offer change nothing.
      {defaults, "xJz", defaults, "R", "N"},
  };
  for (const auto& c : cases) {
    session.settings = c.start;
    EXPECT_EQ(Run(c.keys + "S"), Next::RefreshEditor);
    EXPECT_EQ(session.settings, c.after) << c.keys;
    EXPECT_EQ(Cells(5, 46, 1), c.mirror_shown) << c.keys;
    EXPECT_EQ(Cells(6, 46, 1), c.joystick_shown) << c.keys;
    const std::int16_t sample = MakeAttr(c.after.TextColor, c.after.BackColor);
    EXPECT_EQ(AttrAt(7, 46), sample & 0xFF) << c.keys;
  }
}

TEST_F(ConfigScreen, SaveWritesTheLettersValues) {
  EXPECT_EQ(Run("MYTTTB<S"), Next::RefreshEditor);
  EXPECT_EQ(Get("SETUP.DAT"), " 1  25  0  2  1  0  0 \r\n");
}

// Esc takes back every change made in the box, not only the delay's.
TEST_F(ConfigScreen, EscTakesBackEveryChange) {
  session.settings = Settings{0, 30, 1, 15, 0, 3, -4};
  EXPECT_EQ(Run("MYTB>>\x1b"), Next::RefreshEditor);
  EXPECT_EQ(session.settings, (Settings{0, 30, 1, 15, 0, 3, -4}));
  EXPECT_FALSE(fs::exists("SETUP.DAT"));
}

TEST_F(ConfigScreen, ExtendedKeysOnlyRedraw) {
  host.Extended(72);  // Up
  host.Extended(75);  // Left
  host.Char('>');
  host.Char('s');
  EXPECT_EQ(ConfigureSettings(machine, session), Next::RefreshEditor);
  EXPECT_EQ(session.settings.DefaultDelay, 35);
}

TEST_F(ConfigScreen, SaveWritesAllSevenAndKeepsTheChange) {
  session.settings.Spare2 = -1;
  for (const char* save : {"S", "s"}) {
    session.settings.DefaultDelay = 30;
    EXPECT_EQ(Run(std::string(">>>") + save), Next::RefreshEditor);
    EXPECT_EQ(session.settings.DefaultDelay, 45);
    EXPECT_EQ(Get("SETUP.DAT"), " 0  45  1  15  0  0 -1 \r\n") << save;
  }
  EXPECT_EQ(machine.speaker.beeps(), 0u);
}

TEST_F(ConfigScreen, FailedSaveBeepsAndLeavesWhatIsThere) {
  // Root may write anywhere: the save is made to fail by a directory of that name.
  fs::create_directory("SETUP.DAT");
  std::ofstream("SETUP.DAT/keep", std::ios::binary) << "x";
  EXPECT_EQ(Run(">s"), Next::RefreshEditor);
  EXPECT_EQ(machine.speaker.beeps(), 1u);
  EXPECT_EQ(session.settings.DefaultDelay, 35);
  EXPECT_EQ(Get("SETUP.DAT/keep"), "x");
}

}  // namespace
}  // namespace marquee
