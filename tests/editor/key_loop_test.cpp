#include "editor/key_loop.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/editor_fixture.h"
#include "editor/editor_screen.h"
#include "editor/editor_view.h"
#include "machine/screen_dump.h"
#include "machine/cp437.h"

namespace marquee {
namespace {

using testing::kFirst;

std::string Extended(std::uint8_t scan_code) { return std::string{'\0', static_cast<char>(scan_code)}; }

class KeyLoop : public testing::EditorTest {
 protected:
  KeyLoop() {
    StartEditor(machine, session);
    DrawEditorScreen(machine, session);
    DrawEditorWindow(machine, session);
  }
  struct Screen {
    std::string text, attr, cursor;
    friend bool operator==(const Screen&, const Screen&) = default;
  };
  Screen Look() const { return {TextDump(machine), AttributeDump(machine), CursorDump(machine)}; }
  // Columns 28 to 52 of a row, where the save question's box stands.
  std::string BoxRow(int row) const { return cp437::ToUtf8(cp437::FromUtf8(ScreenRow(row)).substr(27, 25)); }
  void Queue(std::initializer_list<std::uint8_t> codes) {
    for (std::uint8_t c : codes) machine.PressKey(Key{c, 0});
  }
};

TEST_F(KeyLoop, EscThenEscLeavesTheScreenAsItWas) {
  const Screen before = Look();
  host.Esc();
  host.Esc();
  EXPECT_EQ(EditorKeyLoop(machine, session), Next::RefreshEditor);
  // The box is on the visible page until the editor redraws.
  EXPECT_EQ(BoxRow(5), "╔═══════════════════════╗");
  EXPECT_EQ(BoxRow(6), "║ Save First? (Y/N/Esc) ║");
  EXPECT_EQ(BoxRow(7), "╚═══════════════════════╝");
  EXPECT_EQ(AttrAt(5, 28), 12);
  EXPECT_EQ(AttrAt(6, 30), 15);
  EXPECT_EQ(AttrAt(6, 29), 12);  // the frame's inside is drawn over the shadow
  EXPECT_EQ(AttrAt(6, 53), 7);   // the shadow: right of the box
  EXPECT_EQ(AttrAt(8, 29), 7);   // and below it
  EXPECT_EQ(AttrAt(8, 53), 7);
  EXPECT_EQ(AttrAt(9, 30), 15);  // the window below the shadow keeps its colours
  EXPECT_EQ(CursorDump(machine), "hidden\n");

  DrawEditorWindow(machine, session);
  EXPECT_EQ(Look(), before);
  EXPECT_EQ(session.editor.ExitAfterSave, 0);
}

TEST_F(KeyLoop, EscThenLowerCaseNEndsWithoutSaving) {
  Put(kFirst, "UNSAVED");
  host.Esc();
  host.Char('n');
  EXPECT_EQ(EditorKeyLoop(machine, session), Next::EndProgram);
  EXPECT_EQ(session.exit_status, 0);
  EXPECT_EQ(session.editor.ExitAfterSave, 0);
  EXPECT_EQ(ScreenRow(6), std::string(80, ' '));
}

TEST_F(KeyLoop, TheSaveQuestionIgnoresEveryOtherKey) {
  Put(kFirst, "TEXT");
  host.Esc();
  host.Char('x');
  host.Extended(59);  // F1
  host.Enter();
  host.Char(' ');
  host.Esc();
  EXPECT_EQ(EditorKeyLoop(machine, session), Next::RefreshEditor);
  EXPECT_TRUE(host.Done());
  EXPECT_EQ(Line(kFirst), Padded("TEXT"));
  EXPECT_EQ(session.editor.ExitAfterSave, 0);
}

TEST_F(KeyLoop, AHeldLeftButtonStartsTheDisplayEvenWhileKeysWait) {
  session.startup.MousePresent = 2;
  session.editor.CurrentLine = 30;
  Queue({'a', 'b'});
  machine.SetMouseButton(MouseButton::Left, true);
  // The script is empty, so the display only beeps and hands back to the editor.
  EXPECT_EQ(EditorKeyLoop(machine, session), Next::DrawEditorScreen);
  EXPECT_EQ(machine.speaker.beeps(), 1u);
  EXPECT_EQ(machine.keyboard.size(), 2u);
  EXPECT_EQ(session.editor.CurrentLine, 30);
}

TEST_F(KeyLoop, AHeldButtonStartsTheDisplayOnceAndKeysAreReadWhileItIsHeld) {
  session.startup.MousePresent = 2;
  for (MouseButton button : {MouseButton::Left, MouseButton::Right}) {
    const auto beeps = machine.speaker.beeps();
    machine.SetMouseButton(button, true);
    // The script is empty: one beep, however long the button stays down.
    EXPECT_EQ(EditorKeyLoop(machine, session), Next::DrawEditorScreen);
    host.Esc();
    host.Esc();
    EXPECT_EQ(EditorKeyLoop(machine, session), Next::RefreshEditor);  // the keys are read
    EXPECT_EQ(machine.speaker.beeps(), beeps + 1);
    // Let go (seen by the loop) and held again: the display is asked for once more.
    machine.SetMouseButton(button, false);
    host.Esc();
    host.Esc();
    EXPECT_EQ(EditorKeyLoop(machine, session), Next::RefreshEditor);
    machine.SetMouseButton(button, true);
    EXPECT_EQ(EditorKeyLoop(machine, session), Next::DrawEditorScreen);
    EXPECT_EQ(machine.speaker.beeps(), beeps + 2);
    machine.SetMouseButton(button, false);
  }
}

TEST_F(KeyLoop, TheRightButtonStartsAtTheFirstLineAndLosesToTheLeft) {
  session.startup.MousePresent = 2;
  session.editor.CurrentLine = 30;
  machine.SetMouseButton(MouseButton::Right, true);
  machine.SetMouseButton(MouseButton::Left, true);
  EXPECT_EQ(EditorKeyLoop(machine, session), Next::DrawEditorScreen);
  EXPECT_EQ(session.editor.CurrentLine, 30);
  machine.SetMouseButton(MouseButton::Left, false);
  EXPECT_EQ(EditorKeyLoop(machine, session), Next::DrawEditorScreen);
  EXPECT_EQ(session.editor.CurrentLine, kFirst);
}

TEST_F(KeyLoop, WithoutAMouseHeldButtonsAreNotAsked) {
  session.startup.MousePresent = 0;
  machine.SetMouseButton(MouseButton::Left, true);
  host.Esc();
  host.Esc();
  EXPECT_EQ(EditorKeyLoop(machine, session), Next::RefreshEditor);
  EXPECT_EQ(machine.speaker.beeps(), 0u);
}

TEST_F(KeyLoop, CodesOutsideTheTypedRangeAndControlCharactersChangeNothing) {
  for (int code : {176, 178, 200, 255, 0, 1, 7, 9, 10, 26, 31}) {
    host.Char(static_cast<char>(code));
  }
  host.Esc();
  host.Esc();
  EXPECT_EQ(EditorKeyLoop(machine, session), Next::RefreshEditor);
  EXPECT_TRUE(host.Done());  // nothing before the Esc left the loop
  EXPECT_TRUE(session.buffer.IsBlank(kFirst));
  EXPECT_EQ(C(), 1);
}

TEST_F(KeyLoop, TypedCharactersFromBlankTo175AreTyped) {
  for (int code : {32, 65, 127, 175}) {
    session.buffer[kFirst] = "";
    At(kFirst, 1);
    EXPECT_EQ(DispatchKey(machine, session, std::string(1, static_cast<char>(code))), Next::RefreshEditor);
    EXPECT_EQ(static_cast<std::uint8_t>(session.buffer[kFirst].At(1)), code);
    EXPECT_EQ(C(), 2);
  }
}

TEST_F(KeyLoop, OnlyTheFirstEightExtendedKeysKeepTheTypeAhead) {
  Queue({'x', 'y', 'z'});
  DispatchKey(machine, session, Extended(scan::kAltJ));
  EXPECT_EQ(machine.keyboard.size(), 3u);
  DispatchKey(machine, session, Extended(scan::kHome));
  EXPECT_EQ(machine.keyboard.size(), 0u);
  Queue({'x', 'y'});
  EXPECT_EQ(DispatchKey(machine, session, Extended(99)), std::nullopt);  // unassigned
  EXPECT_EQ(machine.keyboard.size(), 0u);
}

TEST_F(KeyLoop, MovementKeysReachTheirOperations) {
  Put(kFirst, "   ABC");
  At(kFirst, 1);
  EXPECT_EQ(DispatchKey(machine, session, Extended(scan::kHome)), Next::RefreshEditor);
  EXPECT_EQ(C(), 4);
  DispatchKey(machine, session, Extended(scan::kDown));
  EXPECT_EQ(L(), kFirst + 1);
  DispatchKey(machine, session, Extended(scan::kIns));
  EXPECT_EQ(session.editor.TypeoverMode, 1);
  EXPECT_EQ(session.editor.Shape.first, 0);
  EXPECT_EQ(session.editor.Shape.last, 16);
}

TEST_F(KeyLoop, BackspaceHandsOnAltDToEraseTheBlankLineAbove) {
  Put(kFirst + 1, "BELOW");
  At(kFirst + 1, 1);
  EXPECT_EQ(DispatchKey(machine, session, "\b"), Next::RefreshEditor);
  EXPECT_EQ(Line(kFirst), Padded("BELOW"));
  EXPECT_TRUE(session.buffer.IsBlank(kFirst + 1));
  EXPECT_EQ(L(), kFirst);
  EXPECT_EQ(C(), 1);
}

TEST_F(KeyLoop, EnterHandsOnAMarkedAltIThatDiscardsTheTypeAheadAndSplitsTheLine) {
  Put(kFirst, "HELLO WORLD");
  At(kFirst, 5);
  Queue({'q', 'r'});
  EXPECT_EQ(DispatchKey(machine, session, "\r"), Next::RefreshEditor);
  EXPECT_EQ(Line(kFirst), Padded("HELL"));
  EXPECT_EQ(Line(kFirst + 1), Padded("O WORLD"));
  EXPECT_EQ(L(), kFirst + 1);
  EXPECT_EQ(C(), 1);
  EXPECT_TRUE(machine.keyboard.empty());
}

TEST_F(KeyLoop, F3StartsTheDisplayAtTheFirstLineAndF2AtTheCurrentOne) {
  session.editor.CurrentLine = 40;
  EXPECT_EQ(DispatchKey(machine, session, Extended(scan::kF2)), Next::DrawEditorScreen);
  EXPECT_EQ(L(), 40);
  EXPECT_EQ(DispatchKey(machine, session, Extended(scan::kF3)), Next::DrawEditorScreen);
  EXPECT_EQ(L(), kFirst);
  EXPECT_EQ(machine.speaker.beeps(), 2u);  // the script is empty
}

TEST_F(KeyLoop, HandOnsAreBounded) {
  EXPECT_EQ(DispatchExtendedKey(machine, session, scan::kAltD, false, 100), Next::RefreshEditor);
}

}  // namespace
}  // namespace marquee
