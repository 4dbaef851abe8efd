// Stub bodies until the settings file lands.
#include "startup/settings.h"

namespace marquee {

void ReadSettings(Settings& settings) {
  settings.JoystickControl = 0;
  settings.DefaultDelay = 30;
  settings.RegularMirror = 1;
  settings.TextColor = 15;
  settings.BackColor = 0;
}
bool ParseSettings(std::string_view, Settings&) { return false; }
std::string FormatSettings(const Settings&) { return {}; }
bool WriteSettings(const Settings&) { return false; }

}  // namespace marquee
