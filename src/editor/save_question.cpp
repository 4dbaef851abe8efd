#include "editor/save_question.h"

#include "files/file_dialog.h"
#include "machine/cp437.h"
#include "screen/cursor.h"
#include "screen/device_services.h"
#include "screen/text_writer.h"
#include "startup/exit_sequence.h"

namespace marquee {

namespace {

constexpr std::int16_t kVisiblePage = 0;
constexpr bool kNoWait = true;
constexpr std::int16_t kShadow = 7;
constexpr std::int16_t kBoxFrame = 12;
constexpr std::int16_t kQuestion = 15;
constexpr char kEsc = 27;

void DrawQuestionBox(Machine& machine) {
  HideTextCursor(machine);
  PaintBox(machine, 6, 29, 8, 53, kShadow, kVisiblePage, kNoWait);
  FastPrint(machine, cp437::FromUtf8("╔═══════════════════════╗"), 5, 28, kBoxFrame, kVisiblePage, kNoWait);
  FastPrint(machine, cp437::FromUtf8("║                       ║"), 6, 28, kBoxFrame, kVisiblePage, kNoWait);
  FastPrint(machine, cp437::FromUtf8("╚═══════════════════════╝"), 7, 28, kBoxFrame, kVisiblePage, kNoWait);
  FastPrint(machine, "Save First? (Y/N/Esc)", 6, 30, kQuestion, kVisiblePage, kNoWait);
}

// Waits for Y, N or Esc (letters in either case); other keys are ignored.
char SaveFirstAnswer(Machine& machine) {
  for (;;) {
    const std::string key = ReadKeyText(machine);
    if (key.empty()) continue;
    char answer = key[0];
    if (answer >= 'a' && answer <= 'z') answer = static_cast<char>(answer - 'a' + 'A');
    if (answer == 'Y' || answer == 'N' || answer == kEsc) return answer;
  }
}

}  // namespace

Next SaveQuestion(Machine& machine, Session& session) {
  machine.prompter.program().SetScreen(ProgramScreen::Question);
  DrawQuestionBox(machine);
  switch (SaveFirstAnswer(machine)) {
    case 'Y':
      session.editor.ExitAfterSave = 1;
      return OpenFileDialog(machine, session, kDialogSave);
    case 'N': return ExitSequence(machine, session);
    default: return Next::RefreshEditor;
  }
}

Next LoadAfterSaveQuestion(Machine& machine, Session& session) {
  if (!session.saved_text.ChangedIn(session.buffer)) return OpenFileDialog(machine, session, kDialogLoad);
  machine.prompter.program().SetScreen(ProgramScreen::Question);
  DrawQuestionBox(machine);
  switch (SaveFirstAnswer(machine)) {
    case 'Y':
      session.editor.LoadAfterSave = 1;
      return OpenFileDialog(machine, session, kDialogSave);
    case 'N': return OpenFileDialog(machine, session, kDialogLoad);
    default: return Next::RefreshEditor;
  }
}

}  // namespace marquee
