// The mouse as the window gets it: its left and right buttons are the machine's mouse,
// and its wheel moves the reading aids' reading line (the program has no use for it).
#pragma once

#include <cstdint>
#include <optional>

#include "host/input/input_event.h"
#include "host/input/operator_action.h"

namespace marquee {

// A button of SDL's (SDL_BUTTON_LEFT...) going down or up; nothing for the buttons the
// machine's mouse does not have.
std::optional<InputEvent> TranslateMouseButton(std::uint8_t sdl_button, bool down);

// A wheel event's vertical motion `y` (flipped: the system reverses the wheel's sense):
// a step of the reading line a turn, up as the wheel turns away; nothing without one.
std::optional<OperatorAction> TranslateWheel(std::int32_t y, bool flipped);

}  // namespace marquee
