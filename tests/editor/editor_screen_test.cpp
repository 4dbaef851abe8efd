/*
 * Checks what the editor puts on the screen, read back from the machine's text page as characters,
 * attributes and cursor. A drawing takes three steps: StartEditor sets the editing state,
 * DrawEditorScreen writes the frame lines and fixed rows, and DrawEditorWindow shows the text
 * around the current line. Tests that change the line or column after the first drawing repeat
 * only the last step. The current line appears in row 13, so row r shows buffer line CurrentLine +
 * r - 13.
 */
#include "editor/editor_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/editor_fixture.h"
#include "editor/editor_view.h"
#include "machine/cp437.h"

namespace marquee {
namespace {

using testing::kFirst;
using testing::kLast;

const std::string kFill = "▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓";
const std::string kBlank22(22, ' ');

class EditorScreen : public testing::EditorTest {
 protected:
  // StartEditor's reset and the two drawing steps, as the program runs them.
  void Draw() {
    // The order matters: the window is filled from a buffer that must already hold its frame
    // lines. The ASSERT macros return from the function they stand in, so Draw has to be void.
    ASSERT_EQ(StartEditor(machine, session), Next::DrawEditorScreen);
    ASSERT_EQ(DrawEditorScreen(machine, session), Next::RefreshEditor);
    DrawEditorWindow(machine, session);
  }
  // The 22 text columns of a window row.
  std::string WindowText(int row) const {
    // ScreenRow gives UTF-8, where a frame character takes several bytes, so the row goes back to
    // CP437, one byte per cell, before it is cut. Offset 28 is screen column 29, and the 22 cells
    // end at column 50.
    return cp437::ToUtf8(cp437::FromUtf8(ScreenRow(row)).substr(28, 22));
  }
  std::string Columns(int row, int first, int last) const {
    const std::string cells = cp437::FromUtf8(ScreenRow(row));
    return cp437::ToUtf8(cells.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1)));
  }
};

TEST_F(EditorScreen, StartEditorResetsTheEditingState) {
  struct Case {
    std::int16_t video_class;
    CursorShape shape;
  };
  for (const Case& c : {Case{kVideoClassVga, {13, 14}}, Case{kVideoClassEga, {7, 8}},
                        Case{kVideoClassCga, {7, 7}}}) {
    session.startup.VideoClass = c.video_class;
    session.editor = EditorState{};
    session.editor.CurrentLine = 0;
    session.editor.CurrentColumn = 17;
    session.editor.TypeoverMode = 1;
    session.editor.JustifyCycle = 3;
    EXPECT_EQ(StartEditor(machine, session), Next::DrawEditorScreen);
    EXPECT_EQ(session.editor.CurrentLine, kFirst);
    EXPECT_EQ(session.editor.CurrentColumn, 1);
    EXPECT_EQ(session.editor.TypeoverMode, 0);
    EXPECT_EQ(session.editor.JustifyCycle, 1);
    EXPECT_EQ(session.editor.Shape.first, c.shape.first);
    EXPECT_EQ(session.editor.Shape.last, c.shape.last);
  }
  session.editor.CurrentLine = 500;  // a line the dialog or the search set survives
  StartEditor(machine, session);
  EXPECT_EQ(session.editor.CurrentLine, 500);
}

TEST_F(EditorScreen, DrawEditorScreenWritesTheFrameLinesAndParksTheCursor) {
  // An empty buffer drops the frame lines the fixture wrote, so those found below must come from
  // DrawEditorScreen.
  session.buffer = TextBuffer{};
  session.buffer[kFirst] = "KEEP";
  StartEditor(machine, session);
  EXPECT_EQ(DrawEditorScreen(machine, session), Next::RefreshEditor);
  EXPECT_EQ(cp437::ToUtf8(session.buffer[9].view()), "▓▓║    Text Top    ║▓▓");
  EXPECT_EQ(cp437::ToUtf8(session.buffer[kMaxTextLines + 12].view()), "▓▓║    Text End    ║▓▓");
  EXPECT_EQ(session.buffer[kFirst].str().substr(0, 4), "KEEP");
  EXPECT_EQ(CursorDump(machine), "13 24 13 14\n");
  EXPECT_EQ(session.editor.FileName, "UNTITLED.TXT");
}

TEST_F(EditorScreen, FixedRowsComeOutOfTheTablesInOrder) {
  Draw();
  // Rows 3 to 9 of the window show the fill above the first text line.
  const std::string window = "║      " + kFill + "      ║";
  EXPECT_EQ(ScreenRow(1), "    ScrollMarquee! Editor Screen         " + NoticeField());
  EXPECT_EQ(ScreenRow(2), "────────────────────┐╔══════════════════════════════════╗┌──────────────────────");
  EXPECT_EQ(ScreenRow(4), "────────────────────┤" + window + "├──────────────────────");
  // Later records overwrite earlier ones: the plus and minus of the speed keys stay
  // between the two descriptions.
  EXPECT_EQ(ScreenRow(5), "↑, ↓, Pg Up, Pg Dn, │" + window + "│     +-Faster --Slower");
  EXPECT_EQ(ScreenRow(7), "Home, End, & Escape.│" + window + "│   End-Minimum Speed  ");
  EXPECT_EQ(ScreenRow(24), "────────────────────┘╚══════════════════════════════════╝└──────────────────────");
  EXPECT_EQ(ScreenRow(25), std::string(" Mouse Present: No ") + std::string(10, ' ') + "Pos: 01   Line: 0001" +
                               std::string(8, ' ') + "Filename: UNTITLED.TXT ");
  // Attributes: the titles in yellow, keys in light cyan, commas white.
  EXPECT_EQ(AttrAt(1, 1), 30);
  EXPECT_EQ(AttrAt(1, 41), 30);
  EXPECT_EQ(AttrAt(1, 42), 31);
  EXPECT_EQ(AttrAt(1, 80), 31);
  EXPECT_EQ(AttrAt(3, 2), 14);
  EXPECT_EQ(AttrAt(5, 1), 11);
  EXPECT_EQ(AttrAt(5, 2), 15);
  // In "+-Faster --Slower" the plus at column 64 is a key and the hyphen at 65 only a separator,
  // hence the two colours. At 73 the key is itself a minus.
  EXPECT_EQ(AttrAt(5, 64), 11);
  EXPECT_EQ(AttrAt(5, 65), 15);
  EXPECT_EQ(AttrAt(5, 73), 11);
  EXPECT_EQ(AttrAt(3, 22), 7);
  EXPECT_EQ(AttrAt(2, 22), 7);
  EXPECT_EQ(AttrAt(25, 17), 30);
  EXPECT_EQ(AttrAt(25, 35), 30);
  EXPECT_EQ(AttrAt(25, 46), 30);
  EXPECT_EQ(AttrAt(25, 68), 30);
  EXPECT_EQ(AttrAt(25, 67), 31);
}

TEST_F(EditorScreen, StatusLineShowsTheMouseAndTheLongestNumbers) {
  session.startup.MousePresent = 2;
  Draw();
  session.editor.CurrentColumn = 23;
  session.editor.CurrentLine = static_cast<std::int16_t>(kLast);
  DrawEditorWindow(machine, session);
  EXPECT_EQ(Columns(25, 1, 27), " Mouse Present: Yes        ");
  EXPECT_EQ(Columns(25, 28, 53), "  Pos: 23   Line: 9999    ");
  // At column 23 the cursor sits on the highlight's right-hand blank.
  EXPECT_EQ(CursorDump(machine), "13 51 13 14\n");
  // The highlight covers columns 28 to 51, one blank on each side of the text. The cursor stands
  // at 28 plus CurrentColumn, so 23 gives 51.
  EXPECT_EQ(AttrAt(13, 51), 31);
  EXPECT_EQ(CharAt(13, 51), ' ');
}

TEST_F(EditorScreen, WindowAtTheFirstTextLineShowsTheTopOfTheFrame) {
  Put(kFirst, "FIRST LINE");
  Put(kFirst + 1, "SECOND LINE");
  Put(kFirst + 10, "ELEVENTH LINE");
  // This line would fall in row 24, which belongs to the window's bottom border, so row 23 with
  // the eleventh line is the last one shown.
  Put(kFirst + 11, "TWELFTH LINE");
  Draw();
  for (int row = 3; row <= 9; ++row) EXPECT_EQ(WindowText(row), kFill) << row;
  EXPECT_EQ(WindowText(10), "▓▓╔════════════════╗▓▓");
  EXPECT_EQ(WindowText(11), "▓▓║    Text Top    ║▓▓");
  EXPECT_EQ(WindowText(12), "══╩════════════════╩══");
  EXPECT_EQ(Columns(13, 28, 51), " FIRST LINE             ");
  EXPECT_EQ(WindowText(14), Padded("SECOND LINE"));
  EXPECT_EQ(WindowText(23), Padded("ELEVENTH LINE"));
  for (int col = 28; col <= 51; ++col) EXPECT_EQ(AttrAt(13, col), 31) << col;
  EXPECT_EQ(AttrAt(13, 27), 7);
  EXPECT_EQ(AttrAt(13, 52), 7);
  EXPECT_EQ(AttrAt(12, 29), 15);
  EXPECT_EQ(AttrAt(14, 29), 15);
  EXPECT_EQ(CursorDump(machine), "13 29 13 14\n");
}

TEST_F(EditorScreen, WindowAtTheLastTextLineShowsTheEndOfTheFrame) {
  Put(kLast - 1, "NEXT TO LAST");
  Put(kLast, "LAST LINE");
  Draw();
  session.editor.CurrentLine = static_cast<std::int16_t>(kLast);
  DrawEditorWindow(machine, session);
  EXPECT_EQ(WindowText(12), Padded("NEXT TO LAST"));
  EXPECT_EQ(Columns(13, 28, 51), " LAST LINE              ");
  EXPECT_EQ(WindowText(14), "══╦════════════════╦══");
  EXPECT_EQ(WindowText(15), "▓▓║    Text End    ║▓▓");
  EXPECT_EQ(WindowText(16), "▓▓╚════════════════╝▓▓");
  for (int row = 17; row <= 23; ++row) EXPECT_EQ(WindowText(row), kFill) << row;
}

TEST_F(EditorScreen, OutOfRangeStateIsDrawnInsideTheBuffer) {
  Draw();
  // Drawing corrects the stored state itself, not just the picture, so later operations start from
  // a line and column in range.
  session.editor.CurrentLine = 3;
  session.editor.CurrentColumn = 40;
  DrawEditorWindow(machine, session);
  EXPECT_EQ(session.editor.CurrentLine, kFirst);
  EXPECT_EQ(session.editor.CurrentColumn, 23);
  session.editor.CurrentLine = 32000;
  DrawEditorWindow(machine, session);
  EXPECT_EQ(session.editor.CurrentLine, kLast);
}

TEST_F(EditorScreen, TheWindowIsComposedOnPageOneAndShownWhole) {
  Draw();
  Put(kFirst, "CHANGED");
  DrawEditorWindow(machine, session);
  auto region = machine.memory.Region(Memory::kColorSegment);
  // A page of 80 * 25 cells at two bytes each is 4000 bytes, and page one starts at byte 4096.
  // Equal pages mean the finished window was copied completely.
  for (std::size_t i = 0; i < 4000; ++i) ASSERT_EQ(region[i], region[4096 + i]) << i;
}

TEST(FileNameField, LongNamesKeepTheirEnd) {
  EXPECT_EQ(FileNameField("UNTITLED.TXT"), "UNTITLED.TXT");
  EXPECT_EQ(FileNameField("ABCDEFGHI.T22"), "ABCDEFGHI.T22");  // 13: fits exactly
  // A name over 13 characters becomes a mark and its last 12, so 14 characters lose two. The
  // literal is split because C, D, E and F are hex digits and would otherwise be read as part of
  // the \xAE escape.
  EXPECT_EQ(FileNameField("ABCDEFGHIJ.T22"), "\xAE" "CDEFGHIJ.T22");  // 14
  EXPECT_EQ(FileNameField("my-keynote-talk-final.T22"), "\xAE" "lk-final.T22");
}

TEST_F(EditorScreen, ALongFileNameStaysOnTheStatusLine) {
  session.editor.FileName = "QUARTERLY-REVIEW-2024.T22";
  Draw();
  // The name starts at column 68, so 13 characters end exactly at column 80; a longer one would
  // run off the row.
  EXPECT_EQ(Columns(25, 54, 80), "    Filename: «IEW-2024.T22");
  EXPECT_EQ(session.editor.FileName, "QUARTERLY-REVIEW-2024.T22");  // only the display is cut
}

TEST(NoticeField, IsThirtyNineColumnsWide) {
  const std::string notice = NoticeField();
  EXPECT_EQ(notice.size(), 39u);
  EXPECT_NE(notice.find("F1-Help"), std::string::npos);
}

}  // namespace
}  // namespace marquee
