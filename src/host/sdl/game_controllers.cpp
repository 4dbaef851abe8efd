#include "host/sdl/game_controllers.h"

#include <algorithm>

namespace marquee {

namespace {

constexpr std::int16_t kStickDeadZone = 4000;

}  // namespace

std::optional<int> PortButtonOfController(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_START: return 1;
    case SDL_CONTROLLER_BUTTON_B: return 2;
    case SDL_CONTROLLER_BUTTON_X:
    case SDL_CONTROLLER_BUTTON_BACK: return 3;
    case SDL_CONTROLLER_BUTTON_Y: return 4;
    default: return std::nullopt;
  }
}

std::int16_t AxisOfTriggers(std::int16_t left, std::int16_t right) {
  const int value = std::clamp<int>(right, 0, 32767) - std::clamp<int>(left, 0, 32767);
  return static_cast<std::int16_t>(value);
}

std::optional<std::int16_t> AxisOfStick(std::int16_t value) {
  if (value > -kStickDeadZone && value < kStickDeadZone) return std::nullopt;
  return value;
}

GameControllers::~GameControllers() { Close(); }

void GameControllers::Open(int device_index) {
  if (open_) return;
  if (SDL_IsGameController(device_index)) {
    controller_ = SDL_GameControllerOpen(device_index);
    if (!controller_) return;
    instance_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
  } else {
    joystick_ = SDL_JoystickOpen(device_index);
    if (!joystick_) return;
    instance_ = SDL_JoystickInstanceID(joystick_);
  }
  open_ = true;
  left_trigger_ = right_trigger_ = 0;
  port_(GamePortPlug{true});
}

void GameControllers::Close() {
  if (controller_) SDL_GameControllerClose(controller_);
  if (joystick_) SDL_JoystickClose(joystick_);
  controller_ = nullptr;
  joystick_ = nullptr;
  if (open_) port_(GamePortPlug{false});
  open_ = false;
  instance_ = -1;
}

void GameControllers::OpenAnyPlugged() {
  for (int i = 0; i < SDL_NumJoysticks() && !open_; ++i) Open(i);
}

bool GameControllers::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_JOYDEVICEADDED:
      // Sent for every device, game controllers included.
      Open(event.jdevice.which);
      return true;
    case SDL_JOYDEVICEREMOVED:
      if (Ours(event.jdevice.which)) {
        Close();
        OpenAnyPlugged();
      }
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (!controller_ || !Ours(event.caxis.which)) return true;
      switch (event.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
          if (const auto axis = AxisOfStick(event.caxis.value)) port_(GamePortAxis{*axis});
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
          (event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? left_trigger_ : right_trigger_) =
              event.caxis.value;
          port_(GamePortAxis{AxisOfTriggers(left_trigger_, right_trigger_)});
          break;
        default: break;
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (controller_ && Ours(event.cbutton.which)) {
        const auto button =
            PortButtonOfController(static_cast<SDL_GameControllerButton>(event.cbutton.button));
        if (button) port_(GamePortButton{*button, event.type == SDL_CONTROLLERBUTTONDOWN});
      }
      return true;
    case SDL_JOYAXISMOTION:
      // A game controller's raw axes are read through its layout above.
      if (joystick_ && Ours(event.jaxis.which) && event.jaxis.axis == 0) {
        port_(GamePortAxis{event.jaxis.value});
      }
      return true;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      if (joystick_ && Ours(event.jbutton.which) && event.jbutton.button < GamePort::kButtons) {
        port_(GamePortButton{event.jbutton.button + 1, event.type == SDL_JOYBUTTONDOWN});
      }
      return true;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERDEVICEREMAPPED:
    case SDL_JOYHATMOTION:
    case SDL_JOYBALLMOTION:
      return true;
    default: return false;
  }
}

}  // namespace marquee
