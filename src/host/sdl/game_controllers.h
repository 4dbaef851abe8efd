// Game controllers, joysticks and foot pedals for the machine's game port, through
// SDL's game controller and joystick support. One device at a time drives the port:
// the first one plugged in (before the start or during the run); when it is unplugged
// the port goes empty (the keyboard and mouse are in control as ever) and another
// device still plugged in takes its place.
//
// The mapping (see the README and --help):
//   a game controller (a known layout): the left stick across, or the two triggers
//     together (the right one faster, the left one slower), is the speed axis;
//     A or Start is button 1, B button 2, X or Back button 3, Y button 4;
//   any other joystick, pedals included: its first axis is the speed axis, and its
//     first four buttons are buttons 1 to 4.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <utility>

#include "host/input/input_event.h"

namespace marquee {

// The game port button (1..4) of a game controller's button; nullopt for the others.
std::optional<int> PortButtonOfController(SDL_GameControllerButton button);
// The speed axis from the two triggers (each 0..32767): the right one minus the left.
std::int16_t AxisOfTriggers(std::int16_t left, std::int16_t right);
// The left stick across; nullopt inside a small dead zone at the centre, so that a
// stick at rest (and its jitter there) leaves the speed to the triggers.
std::optional<std::int16_t> AxisOfStick(std::int16_t value);

class GameControllers {
 public:
  // Needs SDL's game controller subsystem. Devices already plugged in arrive as
  // events, as those plugged in later do. The port's changes go to `port` as input
  // events (plug, axis, button).
  explicit GameControllers(InputSink port) : port_(std::move(port)) {}
  ~GameControllers();
  GameControllers(const GameControllers&) = delete;
  GameControllers& operator=(const GameControllers&) = delete;

  // Takes the events of controllers and joysticks; false for any other event.
  bool HandleEvent(const SDL_Event& event);

 private:
  void Open(int device_index);
  void Close();
  // When nothing is open, the first device that can be opened.
  void OpenAnyPlugged();
  bool Ours(SDL_JoystickID id) const { return open_ && id == instance_; }

  InputSink port_;
  bool open_ = false;
  SDL_JoystickID instance_ = -1;
  SDL_GameController* controller_ = nullptr;  // set for a known layout
  SDL_Joystick* joystick_ = nullptr;          // set for any other joystick
  std::int16_t left_trigger_ = 0;
  std::int16_t right_trigger_ = 0;
};

}  // namespace marquee
