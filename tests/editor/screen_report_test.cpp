// Each of the program's screens says it is up as it starts, and the editor tells the
// script's name as its status line shows it: what a remote reads of the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor_fixture.h"
#include "editor/editor_screen.h"
#include "machine/cp437.h"
#include "next.h"

namespace marquee {
namespace {

class ScreenReport : public testing::EditorTest {
 protected:
  void Note() {
    host.Then([this](Machine& m) { seen.push_back(m.prompter.program().screen()); });
  }
  // The editor's chain of screens, from the editor's refresh to the program's end.
  void Run() {
    Next next = Next::RefreshEditor;
    while (next != Next::EndProgram) {
      switch (next) {
        case Next::StartEditor: next = StartEditor(machine, session); break;
        case Next::DrawEditorScreen: next = DrawEditorScreen(machine, session); break;
        case Next::RefreshEditor: next = RefreshEditor(machine, session); break;
        case Next::EndProgram: break;
      }
    }
  }
  std::vector<ProgramScreen> seen;
};

TEST_F(ScreenReport, EveryScreenSaysItIsUpAndTheEditorNamesTheScript) {
  session.editor.FileName = "C:\\TALKS\\SPRING\\OPENING.T22";
  Put(kFirstTextLine, "TEXT");
  DrawEditorScreen(machine, session);
  Note();
  host.Extended(59);  // F1: help
  Note();
  host.Esc();
  Note();
  host.Keys({Key{0, 46}});  // Alt+C: the settings
  Note();
  host.Esc();
  host.Extended(68);  // F10: the file dialog
  Note();
  host.Esc();
  Note();
  host.Esc();  // the save question
  Note();
  host.Char('n');
  Run();
  using S = ProgramScreen;
  EXPECT_EQ(seen, (std::vector<S>{S::Editor, S::Help, S::Editor, S::Configuration, S::Dialog,
                                  S::Editor, S::Question}));
  EXPECT_EQ(machine.prompter.program().screen(), S::Other) << "the exit sequence";

  // The name as the status line showed it, cut at its front with «.
  const std::string name = cp437::ToUtf8(machine.prompter.program().script_name());
  EXPECT_EQ(name.rfind("«", 0), 0u) << name;
  EXPECT_NE(name.find("OPENING.T22"), std::string::npos) << name;
  EXPECT_EQ(ProgramScreenName(S::Configuration), "configuration");
}

TEST_F(ScreenReport, TheNameIsTheOneTheStatusLineShows) {
  for (const std::string& file : {std::string(""), std::string("A:\\TALK.T22"),
                                  std::string("C:\\HOME\\ANA\\A VERY LONG FOLDER\\\x82T\x82.T22")}) {
    session.editor.FileName = file;
    DrawEditorScreen(machine, session);
    host.Esc();
    host.Esc();
    EXPECT_EQ(RefreshEditor(machine, session), Next::RefreshEditor);
    const std::string shown = cp437::ToUtf8(machine.prompter.program().script_name());
    std::string field = Cells(25, 68, 13);
    while (!field.empty() && field.back() == ' ') field.pop_back();
    EXPECT_EQ(shown, field) << file;
  }
}

}  // namespace
}  // namespace marquee
