#include "host/input/input_event.h"

namespace marquee {

namespace {

// Each kind of event to the device entry point that takes it.
struct Apply {
  Machine& machine;
  void operator()(const KeyPress& e) const { machine.PressKey(e.key); }
  void operator()(const MouseButtonChange& e) const { machine.SetMouseButton(e.button, e.down); }
  void operator()(const GamePortPlug& e) const { machine.game_port.Plug(e.connected); }
  void operator()(const GamePortAxis& e) const { machine.game_port.SetAxis(e.value); }
  void operator()(const GamePortButton& e) const { machine.game_port.SetButton(e.button, e.down); }
};

}  // namespace

void ApplyInputEvent(Machine& machine, const InputEvent& event) { std::visit(Apply{machine}, event); }

}  // namespace marquee
