#include "editor/editor_screen.h"

#include "editor/cursor_shape.h"
#include "editor/editor_view.h"
#include "editor/key_loop.h"

namespace marquee {

Next StartEditor(Machine&, Session& session) {
  EditorState& editor = session.editor;
  if (editor.CurrentLine < kFirstTextLine) editor.CurrentLine = kFirstTextLine;
  editor.Shape = CursorShapeFor(session.startup.VideoClass, 0);
  editor.TypeoverMode = 0;
  editor.CurrentColumn = 1;
  editor.JustifyCycle = 1;
  return Next::DrawEditorScreen;
}

Next DrawEditorScreen(Machine& machine, Session& session) {
  DrawEditorFrame(machine, session);
  return Next::RefreshEditor;
}

Next RefreshEditor(Machine& machine, Session& session) {
  machine.prompter.program().SetScreen(ProgramScreen::Editor);
  machine.prompter.program().SetScriptName(FileNameField(session.editor.FileName));
  DrawEditorWindow(machine, session);
  return EditorKeyLoop(machine, session);
}

}  // namespace marquee
