/*
 * Checks the editing operations: typing, splitting, joining and justifying lines, moving the
 * cursor and switching its shape. The Case tables share one path: a fresh session per case, its
 * lines and cursor put in place, one operation, then a comparison of the listed lines, the cursor
 * and the result. Enter, Backspace and Del go through the key loop's dispatcher in those tables,
 * so the line work they hand on is finished before the check. The other tests prepare the session
 * themselves and call the operations directly, some in sequences where a step starts from what the
 * last one left.
 */
#include "editor/editing.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_fixture.h"
#include "editor/key_loop.h"
#include "screen/device_services.h"

namespace marquee {
namespace {

using testing::kFirst;
using testing::kLast;

// Behind the five characters of "AAAA " these 16 letters end at column 21, so a letter typed at
// column 22 completes the line and makes it wrap. The 21-letter word does the same with no blank
// to break at.
const std::string k16B(16, 'B');
const std::string k21A(21, 'A');
const std::string kFull = "ABCDEFGHIJKLMNOPQRSTUV";  // 22 characters
constexpr int kMid = kFirst + 20;

// A starting buffer, a cursor, one operation, and the lines and cursor it must leave.
struct Case {
  const char* name;
  std::vector<std::pair<int, std::string>> lines;
  int line;
  int column;
  // The tables fill this struct by position, so typeover and full_buffer have to be written out
  // even when false; only the trailing expected_result can be left to its default.
  bool typeover = false;
  bool full_buffer = false;
  std::vector<std::pair<int, std::string>> expected_lines;
  int expected_line;
  int expected_column;
  EditResult expected_result = EditResult::Refresh;
};

class Editing : public testing::EditorTest {
 protected:
  // FillBuffer writes into the last text line after the case's own lines are stored, so a case
  // with text at kLast must leave full_buffer false. "full buffer on the last line" does, because
  // its ABC there already makes the buffer full.
  void Arrange(const Case& c) {
    for (const auto& [index, text] : c.lines) Put(index, text);
    if (c.full_buffer) FillBuffer();
    At(c.line, c.column);
    session.editor.TypeoverMode = c.typeover ? 1 : 0;
    session.editor.JustifyCycle = 3;
  }
  void Check(const Case& c, EditResult result) {
    EXPECT_EQ(result, c.expected_result) << c.name;
    for (const auto& [index, text] : c.expected_lines) {
      EXPECT_EQ(Line(index), Padded(text)) << c.name << ", line " << index;
    }
    EXPECT_EQ(L(), c.expected_line) << c.name;
    EXPECT_EQ(C(), c.expected_column) << c.name;
  }
  // The key through the key loop's own dispatcher, with whatever it hands on, as the
  // result the cases name: a redraw of the editor, or back to the key loop.
  EditResult Press(std::string_view key) {
    // An empty optional means there is nothing to redraw and the key loop goes on. A step other
    // than RefreshEditor has to be reported here, since the returned EditResult can't express it.
    const std::optional<Next> next = DispatchKey(machine, session, key);
    if (!next) return EditResult::KeyLoop;
    EXPECT_EQ(*next, Next::RefreshEditor);
    return EditResult::Refresh;
  }
  template <typename Op>
  void RunCases(const std::vector<Case>& cases, Op op) {
    for (const auto& c : cases) {
      // The new session lacks the frame lines the fixture's constructor wrote, so they are written
      // again before the case's text. The machine isn't renewed; the cases of a table share it.
      session = Session{};
      session.buffer.WriteFrameLines();
      Arrange(c);
      Check(c, op(c));
    }
  }
};

TEST_F(Editing, TypingInInsertModeWithWordWrap) {
  // A letter stored in column 22 triggers the wrap. In "last word moves down" the X completes a
  // 17-letter word, which goes to a newly opened line and leaves the cursor at 18. After a blank
  // the X moves alone; with no blank to break at, the word stays and an empty line opens. If no
  // line can be opened, the X stays in column 22 and the cursor goes to column 1 of the next line,
  // or of the same line at kLast. A line with column 22 taken refuses the letter.
  const std::vector<Case> cases = {
      {"in the middle", {{kMid, "ABCD"}}, kMid, 2, false, false, {{kMid, "AXBCD"}}, kMid, 3},
      {"at column 21 no wrap", {{kMid, "ABC"}}, kMid, 21, false, false,
       {{kMid, "ABC" + std::string(17, ' ') + "X"}}, kMid, 22},
      {"last word moves down", {{kMid, "AAAA " + k16B}, {kMid + 1, "NEXT"}}, kMid, 22, false, false,
       {{kMid, "AAAA"}, {kMid + 1, k16B + "X"}, {kMid + 2, "NEXT"}}, kMid + 1, 18},
      {"blank run before the end", {{kMid, "AAAA BBB"}}, kMid, 22, false, false,
       {{kMid, "AAAA BBB"}, {kMid + 1, "X"}}, kMid + 1, 2},
      {"one word fills the line", {{kMid, k21A}, {kMid + 1, "NEXT"}}, kMid, 22, false, false,
       {{kMid, k21A + "X"}, {kMid + 1, ""}, {kMid + 2, "NEXT"}}, kMid + 1, 1},
      {"past the end", {{kMid, "HELLO"}, {kMid + 1, "NEXT"}}, kMid, 23, false, false,
       {{kMid, "HELLO"}, {kMid + 1, "X"}, {kMid + 2, "NEXT"}}, kMid + 1, 2},
      {"full line refuses", {{kMid, kFull}}, kMid, 5, false, false, {{kMid, kFull}}, kMid, 5},
      {"full line refuses at 23", {{kMid, kFull}}, kMid, 23, false, false, {{kMid, kFull}}, kMid, 23},
      {"full buffer: letter stays, cursor to next line", {{kMid, "AAAA " + k16B}, {kMid + 1, "NEXT"}},
       kMid, 22, false, true, {{kMid, "AAAA " + k16B + "X"}, {kMid + 1, "NEXT"}}, kMid + 1, 1},
      {"full buffer on the last line", {{kLast, "ABC"}}, kLast, 22, false, false,
       {{kLast, "ABC" + std::string(18, ' ') + "X"}}, kLast, 1},
      {"full buffer past the end: nothing stored", {{kMid, "HELLO"}}, kMid, 23, false, true,
       {{kMid, "HELLO"}}, kMid + 1, 1},
      // The last line has no line below to open, whether or not the buffer is full.
      {"blank last line past the end", {}, kLast, 23, false, false, {{kLast, ""}}, kLast, 1},
  };
  RunCases(cases, [&](const Case&) { return TypeCharacter(machine, session, 'X'); });
}

TEST_F(Editing, TypingABlankAtTheEndOfALine) {
  // A blank at column 22 leaves no word to carry down, so the cursor just goes to a new empty
  // line. Where none can be opened it waits at column 23, unlike after a letter.
  const std::vector<Case> cases = {
      {"fresh empty line below", {{kMid, "ABC"}, {kMid + 1, "NEXT"}}, kMid, 22, false, false,
       {{kMid, "ABC"}, {kMid + 1, ""}, {kMid + 2, "NEXT"}}, kMid + 1, 1},
      {"full buffer: cursor past the end", {{kMid, "ABC"}, {kMid + 1, "NEXT"}}, kMid, 22, false, true,
       {{kMid, "ABC"}, {kMid + 1, "NEXT"}}, kMid, 23},
      {"blank last line", {}, kLast, 22, false, false, {{kLast, ""}}, kLast, 23},
  };
  RunCases(cases, [&](const Case&) { return TypeCharacter(machine, session, ' '); });
}

TEST_F(Editing, TypingInTypeoverMode) {
  // Typeover opens no line: after column 22 the cursor goes to the existing next line and NEXT
  // stays where it is. At column 23 the character replaces the one at 22. On the last line the V
  // in column 22 survives.
  const std::vector<Case> cases = {
      {"over a character", {{kMid, "HELLO"}}, kMid, 5, true, false, {{kMid, "HELLX"}}, kMid, 6},
      {"at 21", {{kMid, k21A}}, kMid, 21, true, false, {{kMid, std::string(20, 'A') + "X"}}, kMid, 22},
      {"at 22 goes on to the next line", {{kMid, kFull}, {kMid + 1, "NEXT"}}, kMid, 22, true, false,
       {{kMid, kFull.substr(0, 21) + "X"}, {kMid + 1, "NEXT"}}, kMid + 1, 1},
      {"at 23 takes position 22", {{kMid, kFull}}, kMid, 23, true, false,
       {{kMid, kFull.substr(0, 21) + "X"}}, kMid + 1, 1},
      {"at 22 of the last line: discarded", {{kLast, kFull}}, kLast, 22, true, false,
       {{kLast, kFull}}, kLast, 22},
  };
  RunCases(cases, [&](const Case&) { return TypeCharacter(machine, session, 'X'); });
}

TEST_F(Editing, Enter) {
  // Split at column 5, HELLO WORLD keeps four letters and the O under the cursor starts the new
  // line. Typeover and a full buffer both only move the cursor down, but typeover goes to column 1
  // while the full buffer keeps column 5.
  const std::vector<Case> cases = {
      {"insert mode splits the line", {{kMid, "HELLO WORLD"}, {kMid + 1, "NEXT"}}, kMid, 5, false, false,
       {{kMid, "HELL"}, {kMid + 1, "O WORLD"}, {kMid + 2, "NEXT"}}, kMid + 1, 1},
      {"at column 1 the whole line moves down", {{kMid, "HELLO"}}, kMid, 1, false, false,
       {{kMid, ""}, {kMid + 1, "HELLO"}}, kMid + 1, 1},
      {"past the end opens an empty line", {{kMid, kFull}, {kMid + 1, "NEXT"}}, kMid, 23, false, false,
       {{kMid, kFull}, {kMid + 1, ""}, {kMid + 2, "NEXT"}}, kMid + 1, 1},
      {"typeover moves to the next line", {{kMid, "HELLO WORLD"}, {kMid + 1, "NEXT"}}, kMid, 5, true,
       false, {{kMid, "HELLO WORLD"}, {kMid + 1, "NEXT"}}, kMid + 1, 1},
      {"full buffer keeps the column", {{kMid, "HELLO WORLD"}, {kMid + 1, "NEXT"}}, kMid, 5, false, true,
       {{kMid, "HELLO WORLD"}, {kMid + 1, "NEXT"}}, kMid + 1, 5},
      {"last line: nothing, no redraw", {{kLast, "HELLO"}}, kLast, 3, false, false, {{kLast, "HELLO"}},
       kLast, 3, EditResult::KeyLoop},
  };
  RunCases(cases, [&](const Case&) { return Press("\r"); });
}

TEST_F(Editing, Backspace) {
  const std::string k20 = std::string(20, 'A');
  // At column 1 the key joins with the line above, and the cursor lands right behind that line's
  // old text: column 21 after 20 letters, where 22 - 20 = 2 characters still fit. Leading blanks
  // move along as text, as in "ABC   DEF". A blank line above is erased instead, which lifts the
  // current line unchanged.
  const std::vector<Case> cases = {
      {"inside the line", {{kMid, "HELLO"}}, kMid, 5, false, false, {{kMid, "HELO"}}, kMid, 4},
      {"at 23 removes the 22nd", {{kMid, kFull}}, kMid, 23, false, false, {{kMid, kFull.substr(0, 21)}},
       kMid, 22},
      {"line above blank: it is erased", {{kMid - 1, ""}, {kMid, "TEXT"}, {kMid + 1, "NEXT"}}, kMid, 1,
       false, false, {{kMid - 1, "TEXT"}, {kMid, "NEXT"}}, kMid - 1, 1},
      {"two characters move up", {{kMid - 1, k20}, {kMid, "XYZW"}}, kMid, 1, false, false,
       {{kMid - 1, k20 + "XY"}, {kMid, "ZW"}}, kMid - 1, 21},
      {"words are split where the room ends", {{kMid - 1, k20}, {kMid, "GOOD DAY"}}, kMid, 1, false,
       false, {{kMid - 1, k20 + "GO"}, {kMid, "OD DAY"}}, kMid - 1, 21},
      {"whole line fits: it is removed",
       {{kMid - 1, "ABC"}, {kMid, "   DEF"}, {kMid + 1, "NEXT"}}, kMid, 1, false, false,
       {{kMid - 1, "ABC   DEF"}, {kMid, "NEXT"}}, kMid - 1, 4},
      {"full line above: nothing moves", {{kMid - 1, kFull}, {kMid, "XY"}}, kMid, 1, false, false,
       {{kMid - 1, kFull}, {kMid, "XY"}}, kMid - 1, 23},
      {"first text line: nothing, no redraw", {{kFirst, "HELLO"}}, kFirst, 1, false, false,
       {{kFirst, "HELLO"}}, kFirst, 1, EditResult::KeyLoop},
  };
  RunCases(cases, [&](const Case&) { return Press("\b"); });
}

TEST_F(Editing, Del) {
  const std::string k20 = std::string(20, 'A');
  // With only blanks from the cursor on, Del pulls the next line up to the cursor column, so
  // column 3 of a blank line puts two blanks before NEXT. Its no-op on the last line reports
  // Refresh, whereas Enter and Backspace report KeyLoop for theirs.
  const std::vector<Case> cases = {
      {"blank line at column 1 is erased", {{kMid, ""}, {kMid + 1, "NEXT"}}, kMid, 1, false, false,
       {{kMid, "NEXT"}}, kMid, 1},
      {"inside the line", {{kMid, "HELLO"}}, kMid, 2, false, false, {{kMid, "HLLO"}}, kMid, 2},
      {"blank end pulls up the next line", {{kMid, "AB"}, {kMid + 1, "CDEF"}, {kMid + 2, "NEXT"}}, kMid, 3,
       false, false, {{kMid, "ABCDEF"}, {kMid + 1, "NEXT"}}, kMid, 3},
      {"only what fits moves up", {{kMid, k20}, {kMid + 1, "UVWXYZ"}}, kMid, 21, false, false,
       {{kMid, k20 + "UV"}, {kMid + 1, "WXYZ"}}, kMid, 21},
      {"column 23 over a blank line removes it", {{kMid, kFull}, {kMid + 1, ""}, {kMid + 2, "NEXT"}}, kMid,
       23, false, false, {{kMid, kFull}, {kMid + 1, "NEXT"}}, kMid, 23},
      {"column 23 over text moves nothing", {{kMid, kFull}, {kMid + 1, "NEXT"}}, kMid, 23, false, false,
       {{kMid, kFull}, {kMid + 1, "NEXT"}}, kMid, 23},
      {"blank line not at column 1 pulls the next up", {{kMid, ""}, {kMid + 1, "NEXT"}}, kMid, 3, false,
       false, {{kMid, "  NEXT"}, {kMid + 1, ""}}, kMid, 3},
      {"last line: nothing", {{kLast, "AB"}}, kLast, 5, false, false, {{kLast, "AB"}}, kLast, 5},
  };
  // An extended key is two characters, a zero byte and then the scan code. The braces matter: they
  // list the characters, while parentheses would ask for zero copies of the second one and give an
  // empty string.
  RunCases(cases, [&](const Case&) { return Press(std::string{'\0', static_cast<char>(scan::kDel)}); });
}

TEST_F(Editing, EraseAndInsertLine) {
  // The expected frame line is read while the table is built, from the session the fixture
  // prepared. Erasing at kLast must blank that line and not pull the bottom frame up into the
  // text.
  const std::vector<Case> erase = {
      {"middle", {{kMid, "ONE"}, {kMid + 1, "TWO"}}, kMid, 7, false, false, {{kMid, "TWO"}}, kMid, 7},
      {"last line becomes blank", {{kLast, "END"}}, kLast, 2, false, false,
       {{kLast, ""}, {kLast + 1, session.buffer[kLast + 1].str()}}, kLast, 2},
  };
  RunCases(erase, [&](const Case&) { return EraseLine(machine, session); });
  const std::vector<Case> insert = {
      {"opens an empty line at the cursor", {{kMid, "ONE"}, {kMid + 1, "TWO"}}, kMid, 7, false, false,
       {{kMid, ""}, {kMid + 1, "ONE"}, {kMid + 2, "TWO"}}, kMid, 7},
      {"full buffer: nothing, no redraw", {{kMid, "ONE"}}, kMid, 7, false, true, {{kMid, "ONE"}}, kMid, 7,
       EditResult::KeyLoop},
  };
  RunCases(insert, [&](const Case&) { return InsertLine(machine, session, false); });
  EXPECT_EQ(session.editor.JustifyCycle, 3);
}

// Enter, Backspace and Del leave the line work they hand on to the key loop's Alt+I and
// Alt+D; the cursor has already moved when they do.
TEST_F(Editing, KeysHandedOn) {
  Put(kMid, "TEXT");
  At(kMid, 3);
  EXPECT_EQ(PressEnter(machine, session), EditResult::HandOnAltIFromEnter);
  EXPECT_EQ(L(), kMid + 1);
  EXPECT_EQ(Line(kMid), Padded("TEXT"));

  Put(kMid + 2, "LOWER");  // below a blank line
  At(kMid + 2, 1);
  // Alt+D erases the line the cursor is on, so Backspace has to step up to the blank line first;
  // without the move LOWER would be erased.
  EXPECT_EQ(PressBackspace(machine, session), EditResult::HandOnAltD);
  EXPECT_EQ(L(), kMid + 1);
  EXPECT_EQ(C(), 1);

  At(kMid + 1, 1);
  EXPECT_EQ(PressDel(machine, session), EditResult::HandOnAltD);
  EXPECT_EQ(Line(kMid + 1), Padded(""));
}

TEST_F(Editing, JoinThatRemovesALineDiscardsTypeAhead) {
  Put(kMid, "AB");
  Put(kMid + 1, "CD");
  At(kMid, 3);
  for (int i = 0; i < 5; ++i) machine.PressKey(Key{'z', 44});
  PressDel(machine, session);
  EXPECT_TRUE(machine.keyboard.empty());

  // A join that leaves the lower line in place keeps the keys.
  Put(kMid, std::string(20, 'A'));
  Put(kMid + 1, "CDEF");
  // Only columns 21 and 22 are free, so CD moves up while EF holds the lower line in place. The
  // queue was emptied above, so the count of one is this key.
  At(kMid, 21);
  machine.PressKey(Key{'z', 44});
  PressDel(machine, session);
  EXPECT_EQ(machine.keyboard.size(), 1u);
}

TEST_F(Editing, JustifyCyclesCentreRightLeft) {
  struct Step {
    std::string line;
    int column;
    int cycle;
  };
  // Each step gives the line, cursor and cycle after one press, and later presses work on the
  // layout the previous one left. Outer blanks are dropped first, and an odd remainder goes to the
  // right: ABC gets (22 - 3) / 2 = 9 blanks in front and the cursor at 13, just behind it. Flush
  // right takes 19 blanks. An empty line follows the same sums with length 0, giving columns 12,
  // 23 and 1.
  const std::vector<std::pair<std::string, std::vector<Step>>> cases = {
      {"   ABC    ",
       {{std::string(9, ' ') + "ABC", 13, 2},
        {std::string(19, ' ') + "ABC", 23, 3},
        {"ABC", 4, 1},
        {std::string(9, ' ') + "ABC", 13, 2}}},
      {"ABCD", {{std::string(9, ' ') + "ABCD", 14, 2}}},
      {"A B", {{std::string(9, ' ') + "A B", 13, 2}}},
      {"", {{"", 12, 2}, {"", 23, 3}, {"", 1, 1}}},
      {kFull, {{kFull, 23, 2}, {kFull, 23, 3}, {kFull, 23, 1}}},
  };
  for (const auto& [start, steps] : cases) {
    Put(kMid, start);
    At(kMid, 5);
    session.editor.JustifyCycle = 1;  // as after moving to the line
    for (const auto& step : steps) {
      EXPECT_EQ(JustifyLine(machine, session), EditResult::Refresh);
      EXPECT_EQ(Line(kMid), Padded(step.line)) << start;
      EXPECT_EQ(C(), step.column) << start;
      EXPECT_EQ(session.editor.JustifyCycle, step.cycle) << start;
    }
  }
}

TEST_F(Editing, MovementAndItsLimits) {
  struct Move {
    const char* name;
    std::uint8_t scan;
    int line, column;
    int expected_line, expected_column;
  };
  // HELLO occupies columns 3 to 7, so Home goes to 3 and End to 8. These two lines are also the
  // first and last with text, which Ctrl+Home and Ctrl+End look for.
  Put(kMid, "  HELLO  ");
  Put(kMid + 30, "LAST");
  // Vertical moves keep the column. A page is 21 lines: PgUp from kFirst + 30 reaches kFirst + 9,
  // and from kFirst + 20 it stops at the first line instead of going one too far. A move stopped
  // at a limit still reports Refresh.
  const std::vector<Move> moves = {
      {"Home", 71, kMid, 9, kMid, 3},
      {"End", 79, kMid, 1, kMid, 8},
      {"Home on a blank line", 71, kMid + 1, 9, kMid + 1, 1},
      {"End on a blank line", 79, kMid + 1, 9, kMid + 1, 23},
      {"Ctrl+Home", 119, kMid + 5, 4, kMid, 4},
      {"Ctrl+End", 117, kFirst, 4, kMid + 30, 4},
      {"Left", 75, kMid, 9, kMid, 8},
      {"Left at 1", 75, kMid, 1, kMid, 1},
      {"Right", 77, kMid, 9, kMid, 10},
      {"Right at 23", 77, kMid, 23, kMid, 23},
      {"Up", 72, kMid, 9, kMid - 1, 9},
      {"Up at the first line", 72, kFirst, 9, kFirst, 9},
      {"Down", 80, kMid, 9, kMid + 1, 9},
      {"Down at the last line", 80, kLast, 9, kLast, 9},
      {"PgDn from the first line", 81, kFirst, 2, kFirst + 21, 2},
      {"PgDn near the end", 81, kLast - 5, 2, kLast, 2},
      {"PgUp", 73, kFirst + 30, 2, kFirst + 9, 2},
      {"PgUp near the top", 73, kFirst + 20, 2, kFirst, 2},
  };
  for (const auto& m : moves) {
    At(m.line, m.column);
    EXPECT_EQ(MoveCursor(machine, session, m.scan), EditResult::Refresh) << m.name;
    EXPECT_EQ(L(), m.expected_line) << m.name;
    EXPECT_EQ(C(), m.expected_column) << m.name;
  }
  At(kMid, 5);
  EXPECT_EQ(MoveCursor(machine, session, 59), EditResult::KeyLoop);
}

TEST_F(Editing, CtrlHomeAndCtrlEndOnAnEmptyScript) {
  At(kMid, 4);
  MoveCursor(machine, session, 117);
  EXPECT_EQ(L(), kLast);
  MoveCursor(machine, session, 119);
  EXPECT_EQ(L(), kFirst);
  EXPECT_EQ(C(), 4);
}

// Which operations start the justify cycle again.
TEST_F(Editing, JustifyCycleResets) {
  struct Op {
    const char* name;
    std::function<void()> run;
    bool resets;
  };
  const std::vector<Op> ops = {
      {"Up", [&] { MoveCursor(machine, session, 72); }, true},
      {"Down", [&] { MoveCursor(machine, session, 80); }, true},
      {"PgUp", [&] { MoveCursor(machine, session, 73); }, true},
      {"PgDn", [&] { MoveCursor(machine, session, 81); }, true},
      {"Ctrl+Home", [&] { MoveCursor(machine, session, 119); }, true},
      {"Ctrl+End", [&] { MoveCursor(machine, session, 117); }, true},
      {"Enter", [&] { PressEnter(machine, session); }, true},
      {"Backspace at 1", [&] { At(kMid, 1); PressBackspace(machine, session); }, true},
      {"insert wrap", [&] { At(kMid, 23); TypeCharacter(machine, session, 'X'); }, true},
      {"typeover wrap",
       [&] { session.editor.TypeoverMode = 1; At(kMid, 22); TypeCharacter(machine, session, 'X'); }, true},
      {"Home", [&] { MoveCursor(machine, session, 71); }, false},
      {"End", [&] { MoveCursor(machine, session, 79); }, false},
      {"Left", [&] { MoveCursor(machine, session, 75); }, false},
      {"Right", [&] { MoveCursor(machine, session, 77); }, false},
      {"Alt+D", [&] { EraseLine(machine, session); }, false},
      {"Alt+I", [&] { InsertLine(machine, session, false); }, false},
      {"Del", [&] { PressDel(machine, session); }, false},
      {"Ins", [&] { ToggleTypeover(machine, session); }, false},
      {"typing inside a line", [&] { TypeCharacter(machine, session, 'X'); }, false},
      {"Backspace inside a line", [&] { PressBackspace(machine, session); }, false},
  };
  for (const auto& op : ops) {
    session = Session{};
    Put(kMid, "SOME TEXT");
    Put(kMid - 3, "ABOVE");
    At(kMid, 5);
    session.editor.JustifyCycle = 3;
    op.run();
    EXPECT_EQ(session.editor.JustifyCycle, op.resets ? 1 : 3) << op.name;
  }
  // On an empty script Ctrl+Home and Ctrl+End find nothing and keep the cycle.
  session = Session{};
  At(kMid, 5);
  session.editor.JustifyCycle = 3;
  MoveCursor(machine, session, 119);
  MoveCursor(machine, session, 117);
  EXPECT_EQ(session.editor.JustifyCycle, 3);
}

TEST_F(Editing, InsToggleSetsTheCursorShape) {
  struct ShapeCase {
    std::int16_t video_class;
    CursorShape typeover, insert;
  };
  // Each pair is the first and last scan line of the cursor: a tall block for typeover and a thin
  // bar at the bottom for insert, on VGA 0 to 16 against 13 to 14.
  for (const auto& s : std::vector<ShapeCase>{{kVideoClassVga, {0, 16}, {13, 14}},
                                               {kVideoClassEga, {1, 8}, {7, 8}},
                                               {kVideoClassCga, {0, 7}, {7, 7}}}) {
    session.startup.VideoClass = s.video_class;
    session.editor.TypeoverMode = 0;
    EXPECT_EQ(ToggleTypeover(machine, session), EditResult::Refresh);
    EXPECT_EQ(session.editor.TypeoverMode, 1);
    EXPECT_EQ(session.editor.Shape.first, s.typeover.first);
    EXPECT_EQ(session.editor.Shape.last, s.typeover.last);
    ToggleTypeover(machine, session);
    EXPECT_EQ(session.editor.TypeoverMode, 0);
    EXPECT_EQ(session.editor.Shape.first, s.insert.first);
    EXPECT_EQ(session.editor.Shape.last, s.insert.last);
  }
}

// A cursor left outside the text region is brought back before anything is stored, so
// no operation can write into the frame lines.
TEST_F(Editing, CursorOutsideTheTextIsClampedFirst) {
  const std::string top = Line(kFirst - 1);
  const std::string bottom = Line(kLast + 1);
  // In insert mode column 23 means past the end, so the X opens the second text line and lands in
  // its column 1, leaving the cursor at column 2 there.
  At(0, 99);  // taken as column 23 of the first text line
  TypeCharacter(machine, session, 'X');
  EXPECT_EQ(Line(kFirst - 1), top);
  EXPECT_EQ(Line(kFirst + 1), Padded("X"));
  EXPECT_EQ(L(), kFirst + 1);
  At(kLast + 40, 0);
  session.editor.TypeoverMode = 1;
  TypeCharacter(machine, session, 'Y');
  EXPECT_EQ(Line(kLast), Padded("Y"));
  EXPECT_EQ(Line(kLast + 1), bottom);
  EXPECT_EQ(L(), kLast);
  EXPECT_EQ(C(), 2);
}

// A long run of typing never leaves the text region or the column range.
TEST_F(Editing, LongTypingStaysWithinLimits) {
  const std::string text = "Four score and seven years ago our fathers brought forth ";
  for (int round = 0; round < 2; ++round) {
    // Round 0 inserts and round 1 types over what the first left. The four lines from kLast - 3
    // hold 4 * 22 = 88 characters, so 400 keystrokes reach the last line and keep pushing against
    // it.
    session.editor.TypeoverMode = static_cast<std::int16_t>(round);
    At(kLast - 3, 1);
    for (int i = 0; i < 400; ++i) {
      TypeCharacter(machine, session, static_cast<std::uint8_t>(text[i % text.size()]));
      ASSERT_GE(L(), kFirst);
      ASSERT_LE(L(), kLast);
      ASSERT_GE(C(), 1);
      ASSERT_LE(C(), 23);
    }
    // The bottom frame line is spelled out, 2 + 1 + 16 + 1 + 2 = 22 characters, so text pushed
    // past kLast would show here.
    EXPECT_EQ(Line(kLast + 1), LineText(std::string(2, '\xCD') + '\xCB' + std::string(16, '\xCD') + '\xCB' +
                                        std::string(2, '\xCD'))
                                   .str());
  }
}

}  // namespace
}  // namespace marquee
