// A game controller, joystick or foot pedal at the prompter display, when joystick
// control is on (JoystickControl not 0) and one is plugged in:
//
//   the axis    sets the speed over the live range of delays, continuously: one end
//               (-32768, a pedal let go, a stick to the left) is the slowest delay 70,
//               the other (32767, a pedal pressed down, a stick to the right) the
//               fastest 0, the centre 35. Only a movement sets it, so the keys and the
//               mouse still change the speed while the axis stays where it is.
//   button 1    pauses (and, as any button or key, goes on from a pause)
//   button 2    turns the direction; at an end of the text it turns there
//   button 3    leaves the display, as Esc does
//
// Any button gives the go after the fill and goes on from a pause. The front-end decides which of a device's
// controls are the axis and buttons 1 to 3 (see the README).
#pragma once

#include <cstdint>

#include "machine/machine.h"
#include "session.h"

namespace marquee {

// Other: button 4, which has no action of its own (it gives the go, and goes on from a
// pause, as any key does).
enum class PadAction { None, Pause, Reverse, Leave, Other };

// The delay an axis position stands for: 70 at -32768, 0 at 32767, linear and rounded.
std::int16_t DelayForAxis(std::int16_t axis);

// Applies an axis movement to DefaultDelay and returns what the buttons pressed since
// the last reading ask for (Leave before Reverse before Pause before Other, when
// several were pressed). Without joystick control, or with nothing plugged in, it reads nothing and
// returns None.
PadAction ReadPad(Machine& machine, Session& session);

}  // namespace marquee
