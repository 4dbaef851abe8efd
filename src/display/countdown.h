// The countdown after the go (Settings::CountdownSeconds, SETUP.DAT's Spare1): the
// display stands with its first six lines while the seconds run out on the machine's
// clock, and the prompter status tells the front-end the seconds left, from which it
// draws big digits over the text area (never into video memory). Esc, or a controller's
// leave button, leaves the display as Esc does while it scrolls; any other key, or any
// other button of a controller in control, starts at once and does nothing else. The
// mouse does not end it: the right button that gave the go may still be held, and the
// press that started the display is still counted.
#pragma once

#include "machine/machine.h"
#include "session.h"

namespace marquee {

enum class CountdownEnd { Start, Leave };

// Nothing, and at once, when no countdown is set.
CountdownEnd CountDown(Machine& machine, Session& session);

}  // namespace marquee
