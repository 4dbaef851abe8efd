// The prompter display as the operator uses it: fill, wait for the go (and count down
// when a countdown is set), scroll with the live controls, stop at either end, and hand
// the editor a line when it is left.
#include "display/display_control.h"

#include "display/countdown.h"
#include "display/live_controls.h"
#include "display/scroll_engine.h"
#include "display/status_report.h"

namespace marquee {

namespace {

// The editor gets the line above the one that was coming in at the bottom.
Next LeaveDisplay(Machine& machine, Session& session) {
  machine.video.panning().Clear();  // nothing scrolls any more
  session.editor.CurrentLine = static_cast<std::int16_t>(session.editor.CurrentLine - 1);
  return Next::DrawEditorScreen;
}

enum class RunEnd { Leave, Restart };

// Scrolling from the go until the display is left or restarted at an end.
RunEnd Scroll(Machine& machine, Session& session, ScrollState& state) {
  bool at_end = AdvanceLine(machine, session, state);
  for (;;) {
    if (at_end) {
      EndChoice choice;
      {
        const PausedReport waiting(machine, DisplayPhase::AtEnd);
        choice = EndOfText(machine, session, state);
      }
      ReportPlace(machine, session, state);
      switch (choice) {
        case EndChoice::Leave: return RunEnd::Leave;
        case EndChoice::Restart: return RunEnd::Restart;
        case EndChoice::Turned: at_end = AdvanceLine(machine, session, state); continue;
        // A jump from the end has run AdvanceLine at its section.
        case EndChoice::Jumped: at_end = false; continue;
      }
    }
    if (DrawAndMove(machine, session, state)) {
      ReportStep(machine, session, state);
      switch (PollControls(machine, session, state)) {
        case Continue::Leave: return RunEnd::Leave;
        // A jump went past an end: the display stands there.
        case Continue::AtEnd: at_end = true; continue;
        case Continue::Scrolling: break;
      }
      ReportPlace(machine, session, state);
    }
    at_end = LineEnd(machine, session, state);
  }
}

}  // namespace

Next StartDisplay(Machine& machine, Session& session) {
  machine.prompter.program().SetScreen(ProgramScreen::Display);
  const auto last = session.buffer.LastNonBlank();
  if (!last) {
    machine.speaker.Beep();
    return Next::DrawEditorScreen;
  }
  // What was done with a controller before the display started does not act in it.
  machine.game_port.Forget();
  ScrollState state;
  state.DisplayEnd = static_cast<std::int16_t>(*last);
  // The front-end's reading aids know the display only while it is on screen.
  struct HideWhenDone {
    Machine& machine;
    ~HideWhenDone() { machine.prompter.Hide(); }
  } hide_when_done{machine};

  // RestartDisplay, as often as the operator restarts at an end.
  for (bool first = true;; first = false) {
    if (EnterDisplayMode(machine, session, state) != EnterStatus::Ready) {
      // Without its font the display cannot be shown. Nothing has changed yet; at a
      // restart the display was running and is left as with Esc.
      machine.speaker.Beep();
      return first ? Next::DrawEditorScreen : LeaveDisplay(machine, session);
    }
    InitialFill(machine, session, state);
    ReportShowing(machine, session, state);
    {
      const PausedReport waiting(machine, DisplayPhase::Waiting);
      WaitForGo(machine, session);
    }
    if (CountDown(machine, session) == CountdownEnd::Leave) return LeaveDisplay(machine, session);
    // The elapsed time counts from the first step, after any countdown.
    machine.prompter.Go(machine.clock.Now());
    if (Scroll(machine, session, state) == RunEnd::Leave) return LeaveDisplay(machine, session);
  }
}

}  // namespace marquee
