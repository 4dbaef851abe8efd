// The display's reports to the machine's prompter status (machine/prompter_status.h),
// from which the front-end draws its reading aids. They change nothing on the screen.
#pragma once

#include "display/scroll_engine.h"
#include "machine/machine.h"
#include "session.h"

namespace marquee {

// The display is on screen with the script from FirstTextLine to DisplayEnd: its lines
// and its words (runs of characters other than blanks) are counted once here.
void ReportShowing(Machine& machine, const Session& session, const ScrollState& state);

// A drawn scroll step, after its move and wait.
void ReportStep(Machine& machine, const Session& session, const ScrollState& state);

// Where the display stands and how it goes: the delay in use, the direction, the
// section of the line at the top of the text area and the rows left. After anything
// that may change them (the controls, a turn or a jump at an end).
void ReportPlace(Machine& machine, const Session& session, const ScrollState& state);

// The section (from 1) that `line` is in: the section starts up to it.
int SectionOf(const TextBuffer& buffer, int line);

// The colours the display's text and background show in now (attribute 15 on 0 on the
// 16-colour screen, 3 on 0 on the 4-colour one), for a front-end that draws the text
// itself; after every change of those palette entries.
void ReportColours(Machine& machine, bool colour16);

// The script view's line number for buffer line `line` (as the editor counts lines).
int ScriptLineNumber(int line);
// What the display paints at row y: glyph row `glyph_row` of buffer line `line`.
void ReportPaint(Machine& machine, const Session& session, int y, int line, int glyph_row);

// The pixel rows still to scroll in the current direction before the display stops at
// that end of the script.
int RowsLeft(const Session& session, const ScrollState& state);

// While one lives the display is paused in `phase` (waiting for the go, counting down,
// in a pause, at an end). A pause inside another (a jump from an end waits at its
// section) gives back the state it found.
class PausedReport {
 public:
  PausedReport(Machine& machine, DisplayPhase phase)
      : machine_(machine), was_(machine.prompter.paused()), was_phase_(machine.prompter.phase()) {
    machine_.prompter.SetPaused(true);
    machine_.prompter.SetPhase(phase);
  }
  ~PausedReport() {
    machine_.prompter.SetPaused(was_);
    machine_.prompter.SetPhase(was_phase_);
  }
  PausedReport(const PausedReport&) = delete;
  PausedReport& operator=(const PausedReport&) = delete;

 private:
  Machine& machine_;
  bool was_;
  DisplayPhase was_phase_;
};

}  // namespace marquee
