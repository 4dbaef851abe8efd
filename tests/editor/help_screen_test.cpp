#include "editor/help_screen.h"

#include <string>
#include <vector>

#include "editor/editor_fixture.h"

namespace marquee {
namespace {

using testing::kFirst;

class HelpScreen : public testing::EditorTest {};

TEST_F(HelpScreen, DrawsTheWholeScreenExactly) {
  const std::vector<std::string> expected = {
      "╔══════════════════════════════════════════════════════════════════════════════╗",
      "║                            ScrollMarquee! Help                               ║",
      "╟──────────────────────────────────────────────────────────────────────────────╢",
      "║       When you are inside the editor the following keys will function:       ║",
      "╟──────────────────────────────────────────────────────────────────────────────╢",
      "║      ↑ - Up 1 line. ↓ - Down 1 line.  Ctrl-Home - Moves to first text line.  ║",
      "║  Alt-J - Justifies current line.       Ctrl-End - Moves to last text line.   ║",
      "║  Pg Up - Moves display up 21 lines.       Alt-I - Inserts a new line.        ║",
      "║  Pg Dn - Moves display down 21 lines.     Alt-D - Deletes current line.      ║",
      "║   Home - Moves to start of the line.      Alt-F - Performs a text search.    ║",
      "║    End - Moves to end of the line.           F2 - Begins display at current. ║",
      "║    Ins - Toggle Typeover on/off.             F3 - Begins display at first.   ║",
      "║    Del - Delete to right of cursor.          F5 - Load text file from disk.  ║",
      "║ BackSp - Delete to left of cursor.          F10 - Save text file to disk.    ║",
      "║    Left Mouse Button (or F2) - Begins ScrollMarquee display at current line. ║",
      "║   Right Mouse Button (or F3) - Begins ScrollMarquee display at first line.   ║",
      "╟──────────────────────────────────────────────────────────────────────────────╢",
      "║  When you are displaying ScrollMarquee messages the following keys function: ║",
      "║ Ctrl-PgDn/] - Next section.         Ctrl-PgUp/[ - Previous section.          ║",
      "║ +/→ - Speeds up display.  ↑ - Reverse.     Home - Displays at maximum speed. ║",
      "║ -/← - Slows down display. ↓ - Forward.      End - Displays at minimum speed. ║",
      "║ Space - Pause display.                Backspace - Reverse Scroll Direction.  ║",
      "║ Left Mouse Button - Slows display.   Right Mouse Button - Speeds up display. ║",
      "║ Both Buttons Simultaneously - Pause Display (Keep Holding to Reverse Scroll).║",
      "╚═════════════════════════░▒▓ Press Esc To Exit ▓▒░════════════════════════════╝"};
  host.Esc();
  EXPECT_EQ(ShowHelp(machine, session), Next::StartEditor);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(ScreenRow(row), expected[row - 1]) << "row " << row;
}

TEST_F(HelpScreen, Attributes) {
  host.Esc();
  ShowHelp(machine, session);
  struct Cell {
    int row, col, attribute;
  };
  for (const Cell& c : std::vector<Cell>{{1, 1, 15},    {2, 2, 31},   {2, 79, 31},  {3, 40, 15},
                                         {4, 9, 14},    {6, 8, 11},   {6, 10, 15},  {6, 23, 11},
                                         {6, 41, 11},   {7, 4, 11},   {7, 9, 15},   {14, 3, 11},
                                         {15, 6, 13},   {15, 31, 15}, {18, 4, 14},  {20, 3, 11},
                                         {20, 6, 15},   {20, 29, 11}, {20, 30, 15}, {21, 29, 11},   {22, 39, 11}, {23, 3, 13},  {23, 20, 15},
                                         {25, 27, 15},  {25, 30, 14}, {25, 37, 140}, {25, 40, 14},
                                         {25, 49, 15},  {25, 80, 15},
                                         {19, 1, 15},   {19, 3, 11},  {19, 13, 11}, {19, 14, 15},
                                         {19, 39, 11},  {19, 50, 15}, {19, 80, 15}}) {
    EXPECT_EQ(AttrAt(c.row, c.col), c.attribute) << c.row << "," << c.col;
  }
}

TEST_F(HelpScreen, OnlyEscLeavesAndTheEditorStateStays) {
  session.editor.CurrentLine = static_cast<std::int16_t>(kFirst + 40);
  session.editor.CurrentColumn = 9;
  for (char c : std::string("yn q")) host.Char(c);
  host.Extended(59);  // F1 again
  host.Extended(1);   // an extended key with scan code 1 is not Esc
  host.Enter();
  host.Esc();
  EXPECT_EQ(ShowHelp(machine, session), Next::StartEditor);
  EXPECT_TRUE(host.Done());
  EXPECT_TRUE(machine.keyboard.empty());
  EXPECT_EQ(session.editor.CurrentLine, kFirst + 40);
  EXPECT_TRUE(machine.video.cursor().Hidden());
}

}  // namespace
}  // namespace marquee
