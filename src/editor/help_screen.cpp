// F1: the key help screen. A frame, a title, two headings and a table of key names and
// descriptions, drawn record by record on the visible page; later records draw over
// earlier ones where they overlap. Esc leaves it, every other key is read and dropped.
// The display's jump keys have the row below its heading (row 19), which the design
// gave a rule: the screen has no other free row.
#include "editor/help_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "screen/cursor.h"
#include "screen/device_services.h"
#include "screen/text_writer.h"

namespace marquee {

namespace {

constexpr std::int16_t kPage0 = 0;
constexpr bool kNoWait = true;

// The help table, in drawing order.
// Attributes: 11 key names, 13 mouse buttons, 14 headings, 15 descriptions.
constexpr std::array<TextRecord, 53> kHelpTable = {{
    {6, 9, 15, " - Up 1 line.   - Down 1 line."},
    {6, 50, 15, " - Moves to first text line."},
    {7, 4, 11, "Alt-J                                 Ctrl-End"},
    {7, 9, 15, " - Justifies current line."},
    {7, 50, 15, " - Moves to last text line."},
    {8, 4, 11, "Pg Up                                    Alt-I"},
    {8, 9, 15, " - Moves display up 21 lines."},
    {8, 50, 15, " - Inserts a new line."},
    {9, 4, 11, "Pg Dn                                    Alt-D"},
    {9, 9, 15, " - Moves display down 21 lines."},
    {9, 50, 15, " - Deletes current line."},
    {10, 5, 11, "Home                                    Alt-F"},
    {10, 9, 15, " - Moves to start of the line."},
    {10, 50, 15, " - Performs a text search."},
    {11, 6, 11, "End                                       F2"},
    {11, 9, 15, " - Moves to end of the line."},
    {11, 50, 15, " - Begins display at current."},
    {12, 6, 11, "Ins                                       F3"},
    {12, 9, 15, " - Toggle Typeover on/off."},
    {12, 50, 15, " - Begins display at first."},
    {13, 6, 11, "Del                                       F5"},
    {13, 9, 15, " - Delete to right of cursor."},
    {13, 50, 15, " - Load text file from disk."},
    {14, 3, 11, "BackSp                                      F10"},
    {14, 9, 15, " - Delete to left of cursor."},
    {14, 50, 15, " - Save text file to disk."},
    {15, 6, 13, "Left Mouse Button (or F2)"},
    {15, 31, 15, " - Begins ScrollMarquee display at current line."},
    {16, 5, 13, "Right Mouse Button (or F3)"},
    {16, 31, 15, " - Begins ScrollMarquee display at first line."},
    {18, 2, 14, "  When you are displaying ScrollMarquee messages the following keys function:"},
    // The jumps between sections take the row under the heading, where a rule was.
    {19, 3, 11, "Ctrl-PgDn/]"},
    {19, 14, 15, " - Next section."},
    {19, 39, 11, "Ctrl-PgUp/["},
    {19, 50, 15, " - Previous section."},
    // In the display the Up and Down arrows turn the direction (they do not change the
    // speed), so they have rows of their own.
    {20, 6, 15, " - Speeds up display."},
    {20, 30, 15, " - Reverse."},
    {20, 50, 15, " - Displays at maximum speed."},
    {21, 6, 15, " - Slows down display."},
    {21, 30, 15, " - Forward."},
    {21, 50, 15, " - Displays at minimum speed."},
    {22, 3, 11, "Space                                 Backspace"},
    {22, 8, 15, " - Pause display."},
    {22, 50, 15, " - Reverse Scroll Direction."},
    {23, 3, 13, "Left Mouse Button                    Right Mouse Button"},
    {23, 20, 15, " - Slows display."},
    {23, 58, 15, " - Speeds up display."},
    {24, 3, 13, "Both Buttons Simultaneously"},
    {24, 30, 15, " - Pause Display (Keep Holding to Reverse Scroll)."},
    {25, 27, 15, "\xB0\xB1\xB2"},
    {25, 30, 14, " Press Esc To Exit "},
    {25, 37, 140, "Esc"},
    {25, 49, 15, "\xB2\xB1\xB0"},
}};

// Code page 437 arrows.
constexpr char kArrowUp = '\x18';
constexpr char kArrowDown = '\x19';
constexpr char kArrowRight = '\x1A';
constexpr char kArrowLeft = '\x1B';

void Print(Machine& machine, std::string_view text, std::int16_t row, std::int16_t column,
           std::int16_t attribute) {
  FastPrint(machine, text, row, column, attribute, kPage0, kNoWait);
}

void DrawSeparator(Machine& machine, std::int16_t row) {
  Print(machine, "\xC7" + std::string(78, '\xC4') + "\xB6", row, 1, 15);
}

void DrawFrame(Machine& machine) {
  const std::string bar(78, '\xCD');
  Print(machine, "\xC9" + bar + "\xBB", 1, 1, 15);
  const std::string side = "\xBA" + std::string(78, ' ') + "\xBA";
  for (std::int16_t row = 2; row <= 24; ++row) Print(machine, side, row, 1, 15);
  Print(machine, "\xC8" + bar + "\xBC", 25, 1, 15);
}

void DrawHelpScreen(Machine& machine) {
  machine.video.ClearScreen();
  DrawFrame(machine);
  DrawSeparator(machine, 3);
  Print(machine,
        std::string(28, ' ') + "ScrollMarquee! Help" + std::string(31, ' '), 2, 2, 31);
  Print(machine,
        std::string(7, ' ') + "When you are inside the editor the following keys will function:" +
            std::string(7, ' '),
        4, 2, 14);
  DrawSeparator(machine, 5);
  Print(machine, std::string(1, kArrowUp) + std::string(32, ' ') + "Ctrl-Home", 6, 8, 11);
  Print(machine, std::string("+/") + kArrowRight + std::string(23, ' ') + kArrowUp + std::string(16, ' ') + "Home", 20, 3, 11);
  Print(machine, std::string("-/") + kArrowLeft + std::string(23, ' ') + kArrowDown + std::string(17, ' ') + "End", 21, 3, 11);
  DrawTextRecords(machine, kHelpTable, kPage0);
  // The down arrow sits in the middle of the blanks between the two descriptions.
  Print(machine, std::string(1, kArrowDown), 6, 23, 11);
  DrawSeparator(machine, 17);
}

}  // namespace

Next ShowHelp(Machine& machine, Session&) {
  machine.prompter.program().SetScreen(ProgramScreen::Help);
  HideTextCursor(machine);
  DrawHelpScreen(machine);
  while (ReadKeyText(machine) != "\x1b") {
  }
  return Next::StartEditor;
}

}  // namespace marquee
