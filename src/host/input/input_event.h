// The one vocabulary of input for the machine: what a keyboard, a mouse or a game
// controller does, as any front-end tells it (the window's events, the headless script,
// a test, a remote). ApplyInputEvent is the one way such an event reaches the machine,
// so that every front-end gives the program the same thing for the same input.
//
// What the operator asks of the front-end itself (the reading aids, fullscreen...) is
// not input for the machine: see host/input/operator_action.h.
#pragma once

#include <cstdint>
#include <functional>
#include <variant>

#include "machine/machine.h"

namespace marquee {

// A keystroke for the keyboard BIOS's buffer (a full buffer drops it with a beep).
struct KeyPress {
  Key key;
  friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

// A mouse button goes down or up (a down that was up counts a press).
struct MouseButtonChange {
  MouseButton button = MouseButton::Left;
  bool down = false;
  friend bool operator==(const MouseButtonChange&, const MouseButtonChange&) = default;
};

// A game controller is plugged in (or unplugged): the game port starts afresh.
struct GamePortPlug {
  bool connected = false;
  friend bool operator==(const GamePortPlug&, const GamePortPlug&) = default;
};

// The controller's speed axis moves to `value`.
struct GamePortAxis {
  std::int16_t value = 0;
  friend bool operator==(const GamePortAxis&, const GamePortAxis&) = default;
};

// The controller's button 1..4 goes down or up (another number is ignored by the port).
struct GamePortButton {
  int button = 0;
  bool down = false;
  friend bool operator==(const GamePortButton&, const GamePortButton&) = default;
};

using InputEvent = std::variant<KeyPress, MouseButtonChange, GamePortPlug, GamePortAxis, GamePortButton>;

// Where a front-end's translation of its platform's events puts the input it makes.
using InputSink = std::function<void(const InputEvent&)>;

// Gives `event` to the machine, on the thread that owns it.
void ApplyInputEvent(Machine& machine, const InputEvent& event);

}  // namespace marquee
