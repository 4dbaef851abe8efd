#include "editor/search.h"

#include <string>
#include <vector>

#include "editor/editor_fixture.h"

namespace marquee {
namespace {

using testing::kFirst;
using testing::kLast;

class Search : public testing::EditorTest {
 protected:
  Search() { machine.video.ClearScreen(); }
  Next Run() {
    const Next next = TextSearch(machine, session);
    EXPECT_TRUE(host.Done());
    return next;
  }
  std::uint64_t Beeps() const { return machine.speaker.beeps(); }
  // Row 7 of the box from column 24: the pattern and the block after it.
  std::string PatternRow() const { return Cells(7, 24, 24); }
};

TEST_F(Search, BoxIsDrawnOverTheScreenWithTheCursorHidden) {
  session.SearchText = "abc";
  host.Esc();
  Run();
  EXPECT_EQ(Cells(4, 22, 36), "╔══════════════════════════════════╗");
  EXPECT_EQ(Cells(5, 22, 36), "║   Enter The Text To Search For   ║");
  EXPECT_EQ(Cells(6, 22, 36), "╟──────────────────────────────────╢");
  EXPECT_EQ(Cells(7, 22, 36), "║ abc█                             ║");
  EXPECT_EQ(Cells(8, 22, 36), "╚══════════════════════════════════╝");
  EXPECT_EQ(ScreenRow(3), std::string(80, ' '));
  EXPECT_EQ(AttrAt(4, 22), 15);
  EXPECT_EQ(AttrAt(5, 26), 14);
  EXPECT_EQ(AttrAt(7, 24), 11);
  EXPECT_EQ(AttrAt(7, 27), 143);
  EXPECT_TRUE(machine.video.cursor().Hidden());
  EXPECT_EQ(machine.video.cursor().row, 0);
  EXPECT_EQ(machine.video.cursor().col, 0);
}

TEST_F(Search, TypingRules) {
  struct Case {
    const char* name;
    std::string start;
    std::vector<Key> keys;  // followed by Enter
    std::string expected_text;
    std::string expected_row;  // 24 cells from column 24 of row 7
  };
  const auto chars = [](std::string_view s) {
    std::vector<Key> keys;
    for (char c : s) keys.push_back(Key{static_cast<std::uint8_t>(c), 0});
    return keys;
  };
  const std::string k22 = "abcdefghijklmnopqrstuv";
  std::vector<Key> with_23rd = chars(k22 + "W");
  std::vector<Key> ignored = chars("a");
  for (Key k : {Key{9, 15}, Key{0, 33}, Key{0, 72}, Key{200, 0}, Key{127, 14}, Key{1, 30}}) ignored.push_back(k);
  const std::vector<Case> cases = {
      {"appended and drawn", "", chars("ab"), "ab", "ab█" + std::string(21, ' ')},
      {"23rd character changes nothing", "", with_23rd, k22, k22 + "█ "},
      {"backspace on empty does nothing", "", {Key{8, 14}}, "", "█" + std::string(23, ' ')},
      {"backspace wipes the last", "xyz", {Key{8, 14}}, "xy", "xy█ " + std::string(20, ' ')},
      {"keys outside 32..126 are ignored", "", ignored, "a", "a█" + std::string(22, ' ')},
      {"shown as typed", "", chars("HeLLo ~!"), "HeLLo ~!", "HeLLo ~!█" + std::string(15, ' ')},
  };
  for (const auto& c : cases) {
    machine.video.ClearScreen();
    session.SearchText = c.start;
    // One key a poll, as a person types.
    for (Key k : c.keys) {
      if (k.ascii) host.Char(static_cast<char>(k.ascii));
      else host.Extended(k.scan);
    }
    host.Enter();
    Run();
    EXPECT_EQ(session.SearchText, c.expected_text) << c.name;
    EXPECT_EQ(PatternRow(), c.expected_row) << c.name;
  }
}

TEST_F(Search, EscRestoresThePatternAndTheCursor) {
  Put(kFirst + 5, "XYZ");
  session.SearchText = "abc";
  At(kFirst, 4);
  host.Text("xyz");
  host.Esc();
  EXPECT_EQ(Run(), Next::RefreshEditor);
  EXPECT_EQ(session.SearchText, "abc");
  EXPECT_EQ(L(), kFirst);
  EXPECT_EQ(C(), 4);
  host.Esc();
  Run();
  EXPECT_EQ(PatternRow(), "abc█" + std::string(20, ' '));
}

TEST_F(Search, EmptyPatternBeepsAndKeepsTheCursor) {
  Put(kFirst + 3, "ANYTHING");
  At(kFirst + 1, 7);
  host.Enter();
  EXPECT_EQ(Run(), Next::RefreshEditor);
  EXPECT_EQ(Beeps(), 1u);
  EXPECT_EQ(L(), kFirst + 1);
  EXPECT_EQ(C(), 7);
}

// Where a search that starts on a line finds its pattern, and what it leaves.
TEST_F(Search, WhereTheMatchIsFound) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::string>> lines;
    int line, column;
    std::string pattern;
    int expected_line, expected_column;
    bool beep;
  };
  const std::vector<Case> cases = {
      {"case does not matter", {{40, "say HeLLo there"}}, kFirst, 1, "hello", 40, 5, false},
      {"match runs on into the next line", {{20, std::string(21, '.') + "a"}, {21, "b"}}, kFirst, 1, "ab",
       20, 22, false},
      {"first word of the line after next", {{31, "WORD and more"}}, 29, 9, "word", 31, 1, false},
      {"first word of the next line", {{30, "WORD and more"}}, 29, 9, "word", 30, 1, false},
      {"wraps round to the top", {{15, "TARGET"}}, 200, 3, "target", 15, 1, false},
      {"only in the current line, after the cursor", {{50, "abc TARGET x TARGET"}}, 50, 1, "target", 50,
       5, false},
      {"only in the current line, before the cursor", {{50, "TARGET x"}}, 50, 20, "target", 50, 1, false},
      {"next line is preferred to a later one", {{60, "FOX"}, {70, "FOX"}}, 50, 2, "fox", 60, 1, false},
      {"non-letters compare as they are", {{33, "A-B a_b"}}, kFirst, 1, "a_B", 33, 5, false},
      {"from the last text line every line is tried", {{kFirst, "FIRST"}, {kLast, "FIRST"}}, kLast, 4,
       "first", kFirst, 1, false},
      {"not there", {{40, "something"}}, 40, 3, "absent", 40, 3, true},
      {"only in the lead-in lines", {{5, "FINDME"}}, kFirst, 2, "findme", kFirst, 2, true},
      {"pattern made of blanks", {{kFirst + 2, "ONE TWO"}}, kFirst, 1, " ", kFirst + 1, 1, false},
  };
  for (const auto& c : cases) {
    session = Session{};
    session.buffer.WriteFrameLines();
    for (const auto& [index, text] : c.lines) Put(index, text);
    At(c.line, c.column);
    session.editor.JustifyCycle = 3;
    session.SearchText = c.pattern;
    const std::uint64_t beeps = Beeps();
    host.Enter();
    EXPECT_EQ(Run(), Next::RefreshEditor) << c.name;
    EXPECT_EQ(L(), c.expected_line) << c.name;
    EXPECT_EQ(C(), c.expected_column) << c.name;
    EXPECT_EQ(Beeps() - beeps, c.beep ? 1u : 0u) << c.name;
    EXPECT_EQ(session.editor.JustifyCycle, c.beep ? 3 : 1) << c.name;
    EXPECT_EQ(session.SearchText, c.pattern) << c.name;
  }
}

// The line below the last text line is only ever the frame; a match that begins there
// (possible only while that entry still holds blanks) keeps the cursor on the last
// text line, just past its end.
TEST_F(Search, MatchBeginningBelowTheLastTextLine) {
  session = Session{};  // no frame lines written yet: the entry below the text is blank
  for (int i = kFirst; i <= kLast; ++i) Put(i, std::string(22, 'X'));
  At(kLast - 1, 5);
  session.SearchText = " ";
  host.Enter();
  Run();
  EXPECT_EQ(L(), kLast);
  EXPECT_EQ(C(), 23);
}

}  // namespace
}  // namespace marquee
