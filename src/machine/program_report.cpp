#include "machine/program_report.h"

#include <algorithm>

namespace marquee {

std::string_view ProgramScreenName(ProgramScreen screen) {
  switch (screen) {
    case ProgramScreen::Title: return "title";
    case ProgramScreen::Editor: return "editor";
    case ProgramScreen::Help: return "help";
    case ProgramScreen::Dialog: return "dialog";
    case ProgramScreen::Configuration: return "configuration";
    case ProgramScreen::Question: return "question";
    case ProgramScreen::Display: return "display";
    case ProgramScreen::Other: break;
  }
  return "other";
}

void ProgramReport::SetScriptName(std::string_view cp437) {
  const std::size_t n = std::min(cp437.size(), kNameBytes);
  name_.fill(0);
  std::copy_n(cp437.begin(), n, name_.begin());
  name_length_ = static_cast<std::uint8_t>(n);
}

}  // namespace marquee
