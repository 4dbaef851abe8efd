// A game controller, joystick or foot pedal at the prompter display, when joystick
// control is on (JoystickControl not 0) and one is plugged in:
//
//   the axis    sets the speed evenly in script lines a minute: one end (-32768, a
//               pedal let go, a stick to the left) is End's speed (delay 70), the other
//               (32767, a pedal pressed down, a stick to the right) four times the
//               default delay's speed, and every position between takes the delay whose
//               speed is nearest to its share of the way (display/speed_rule.h). Only a
//               movement sets it, so the keys and the mouse still reach every delay
//               while the axis stays where it is.
//   button 1    pauses (and, as any button or key, goes on from a pause)
//   button 2    turns the direction; at an end of the text it turns there
//   button 3    leaves the display, as Esc does
//   button 4    jumps to the next section, as Ctrl+Page Down does
//
// Four times the default delay's speed is the top because it is as fast as a text can
// still be followed while cueing through it (about 212 lines a minute on the default
// machine, against 32 to 49 for reading aloud): the faster delays, 12 and below, pass
// several lines a second, and Home still gives them. The axis keeps to one-row steps.
//
// Any button gives the go after the fill and goes on from a pause. The front-end decides which of a device's
// controls are the axis and buttons 1 to 3 (see the README).
#pragma once

#include <cstdint>

#include "machine/machine.h"
#include "session.h"

namespace marquee {

// NextSection: button 4 (it also gives the go, as any button does).
enum class PadAction { None, Pause, Reverse, Leave, NextSection };

// The delay whose speed is nearest to the axis position's share of the way from End's
// speed (at -32768) to four times the default delay's (at 32767), on this machine's
// display screen, among the delays that move as many rows a step as End's (10 to 70,
// or all with FastScroll); the slower where two are as near.
std::int16_t DelayForAxis(std::int16_t axis, const Machine& machine, const Session& session);
// The lines a minute the axis spans, slow end first.
struct AxisSpeeds {
  double slowest = 0;
  double fastest = 0;
};
AxisSpeeds AxisSpeedRange(const Machine& machine, const Session& session);

// Applies an axis movement to DefaultDelay and returns what the buttons pressed since
// the last reading ask for (Leave before Reverse before Pause before Other, when
// several were pressed; NextSection last). Without joystick control, or with nothing plugged in, it reads nothing and
// returns None.
PadAction ReadPad(Machine& machine, Session& session);

}  // namespace marquee
