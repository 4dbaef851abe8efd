/*
 * Runs two translations of SDL mouse input through tables of cases: a button number with its up or
 * down state becomes an optional InputEvent, and a wheel step with a flipped flag becomes an
 * optional OperatorAction. An empty optional means the input yields nothing.
 */
#include "host/sdl/mouse_translation.h"

#include <SDL_mouse.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace marquee {
namespace {

TEST(TranslateMouseButton, TheLeftAndRightButtonsAreTheMachinesMouse) {
  struct Case {
    std::uint8_t sdl_button;
    bool down;
    std::optional<InputEvent> event;
  };
  const std::vector<Case> cases = {
      {SDL_BUTTON_LEFT, true, MouseButtonChange{MouseButton::Left, true}},
      {SDL_BUTTON_LEFT, false, MouseButtonChange{MouseButton::Left, false}},
      {SDL_BUTTON_RIGHT, true, MouseButtonChange{MouseButton::Right, true}},
      {SDL_BUTTON_RIGHT, false, MouseButtonChange{MouseButton::Right, false}},
      {SDL_BUTTON_MIDDLE, true, std::nullopt},
      {SDL_BUTTON_X1, true, std::nullopt},
      {SDL_BUTTON_X2, false, std::nullopt},
  };
  for (const Case& c : cases) {
    // The button is widened to int because a stream would print a std::uint8_t as a character.
    EXPECT_EQ(TranslateMouseButton(c.sdl_button, c.down), c.event)
        << "button " << int{c.sdl_button} << (c.down ? " down" : " up");
  }
}

TEST(TranslateWheel, AStepOfTheReadingLineATurnUpAsTheWheelTurnsAway) {
  struct Case {
    std::int32_t y;
    bool flipped;
    std::optional<OperatorAction> action;
  };
  // Only the sign of y counts, so 3 moves one line just as 1 does. Flipped reverses it: y 1 gives
  // -1 plain and 1 flipped.
  const std::vector<Case> cases = {
      {1, false, MoveMarker{-1}},  {3, false, MoveMarker{-1}}, {-1, false, MoveMarker{1}},
      {-5, false, MoveMarker{1}},  {1, true, MoveMarker{1}},   {-1, true, MoveMarker{-1}},
      {0, false, std::nullopt},    {0, true, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TranslateWheel(c.y, c.flipped), c.action) << "y " << c.y << (c.flipped ? " flipped" : "");
  }
}

}  // namespace
}  // namespace marquee
