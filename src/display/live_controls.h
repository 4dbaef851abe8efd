// The operator's controls while the prompter display runs: the poll after every scroll
// step, the two pauses, the wait for the go, and the stop at either end of the text.
// Keys are told apart by scan code alone, so Shift and the keypad make no difference.
#pragma once

#include <cstdint>

#include "display/scroll_engine.h"
#include "machine/machine.h"
#include "session.h"

namespace marquee {

// The live delay's limits for the speed controls.
constexpr std::int16_t kFastestDelay = 0;
constexpr std::int16_t kSlowestDelay = 70;

enum class ControlAction {
  None,
  Slower,   // DefaultDelay + 1, at most 70
  Faster,   // DefaultDelay - 1, at least 0
  Reverse,  // SetReverse
  Forward,  // SetForward
  Turn,     // the other direction
  Leave,
  Pause,    // KeyPause
  Fastest,  // DefaultDelay := 0
  Slowest,  // DefaultDelay := 70
  NextSection,      // Ctrl+Page Down or ]: display/section_jumps.h
  PreviousSection,  // Ctrl+Page Up or [
};

// The first row of the control table that the input matches. `left` and `right` are
// the held states of the buttons (both held is the mouse pause, decided before this).
ControlAction ControlFor(std::int16_t scan, bool left, bool right);

// The delay after a speed action (any other action leaves it).
std::int16_t DelayAfter(ControlAction action, std::int16_t delay);

// AtEnd: a jump went past an end of the text, and the display stands there as when
// AdvanceLine reports it.
enum class Continue { Scrolling, Leave, AtEnd };

// Step 6 of every drawn scroll step. Never waits when nothing is pressed. With joystick
// control a plugged-in controller is read first (display/pad_controls.h). A jump goes on
// scrolling from the section it lands at.
Continue PollControls(Machine& machine, Session& session, ScrollState& state);

// Both buttons held: after a wait, still both held turns the direction (with a flash
// in inverse colours on the 16-colour screen); both released pauses until a button is
// held or a key is read (Esc leaves; a jump key jumps and the pause goes on).
Continue MousePause(Machine& machine, Session& session, ScrollState& state);

// Space or P: waits for a key, a mouse press or a controller's button; Esc or the
// controller's leave button leaves. A jump key (or the controller's next button) jumps
// and the pause goes on at the section.
Continue KeyPause(Machine& machine, Session& session, ScrollState& state);

// Waits for the go after a fill: a key (read and thrown away) or, with a mouse, the
// right button held (then RetraceDelay 200), or any button of a controller in control.
// The left mouse button does not give the go.
void WaitForGo(Machine& machine, Session& session);

// Jumped: a jump key took the display to a section, forward, and the pause it waits in
// there was ended by a key; scrolling goes on (AdvanceLine has run).
enum class EndChoice { Turned, Restart, Leave, Jumped };

// At either end of the text: Esc leaves, Shift+F4 or Ctrl+Home restarts, Up, Down,
// Backspace, a held button or a controller's reverse button turns (forward at the top
// end, reverse at the bottom end; the caller then runs AdvanceLine); a controller's
// leave button leaves. A jump key refills the screen at the section, forward, and waits
// there as in a key pause, since the display stood still at the end.
EndChoice EndOfText(Machine& machine, Session& session, ScrollState& state);

}  // namespace marquee
