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

// The pixel rows still to scroll in the current direction before the display stops at
// that end of the script.
int RowsLeft(const Session& session, const ScrollState& state);

// While one lives the display is paused (waiting for the go, counting down, in a pause,
// at an end). A pause inside another (a jump from an end waits at its section) gives
// back the state it found.
class PausedReport {
 public:
  explicit PausedReport(Machine& machine) : machine_(machine), was_(machine.prompter.paused()) {
    machine_.prompter.SetPaused(true);
  }
  ~PausedReport() { machine_.prompter.SetPaused(was_); }
  PausedReport(const PausedReport&) = delete;
  PausedReport& operator=(const PausedReport&) = delete;

 private:
  Machine& machine_;
  bool was_;
};

}  // namespace marquee
