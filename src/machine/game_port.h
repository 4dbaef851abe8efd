// A game controller, joystick or foot pedal as the program sees it: plugged in or not,
// one speed axis and four buttons. The front-end feeds it (a real controller, or the
// headless script's virtual one); the prompter display reads it when joystick control
// is on.
//
// Movements and presses are latched until the program reads them, so nothing done
// between two polls is lost: the axis reports its newest value once after each move,
// and each button counts its presses since its counter was last read, as the mouse
// driver does.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace marquee {

class GamePort {
 public:
  static constexpr int kButtons = 4;
  static constexpr std::int16_t kAxisMin = -32768;
  static constexpr std::int16_t kAxisMax = 32767;

  // Host side. Plugging in or unplugging starts afresh: the axis at its centre, no
  // button held, nothing latched. A button number outside 1..4 is ignored.
  void Plug(bool connected);
  void SetAxis(std::int16_t value);
  void SetButton(int button, bool down);

  // Program side. Nothing is reported while no controller is plugged in.
  bool connected() const { return connected_; }
  std::int16_t axis() const { return axis_; }
  // The axis value when it has moved since the last call; nullopt otherwise.
  std::optional<std::int16_t> TakeAxisMove();
  // Presses of button 1..4 since its counter was last read; reading resets it.
  int ReadPresses(int button);
  bool Held(int button) const;
  // Drops every latched movement and press, so that what was done before (in the
  // editor, say) does not act later.
  void Forget();

 private:
  static bool Valid(int button) { return button >= 1 && button <= kButtons; }

  bool connected_ = false;
  std::int16_t axis_ = 0;
  bool axis_moved_ = false;
  std::array<bool, kButtons> held_{};
  std::array<std::uint16_t, kButtons> presses_{};
};

}  // namespace marquee
