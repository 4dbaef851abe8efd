// What the program says of itself for a front-end that tells it to someone away from
// the screen: which of its screens is up and the script's name as the editor's status
// line shows it. Plain values the program's screens set where each starts; the machine
// carries them and knows nothing of the screens.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace marquee {

enum class ProgramScreen : std::uint8_t {
  Other,
  Title,
  Editor,
  Help,
  Dialog,         // the file dialog
  Configuration,  // the settings screen
  Question,       // the save question
  Display,        // the prompter display
};

// The lower-case name a remote reads: "title", "editor", ...
std::string_view ProgramScreenName(ProgramScreen screen);

class ProgramReport {
 public:
  static constexpr std::size_t kNameBytes = 64;

  void SetScreen(ProgramScreen screen) { screen_ = screen; }
  // CP437 bytes; a longer name keeps its first kNameBytes.
  void SetScriptName(std::string_view cp437);

  ProgramScreen screen() const { return screen_; }
  std::string_view script_name() const {
    return {reinterpret_cast<const char*>(name_.data()), name_length_};
  }

  friend bool operator==(const ProgramReport&, const ProgramReport&) = default;

 private:
  ProgramScreen screen_ = ProgramScreen::Other;
  std::uint8_t name_length_ = 0;
  std::array<std::uint8_t, kNameBytes> name_{};
};

}  // namespace marquee
