// Alt+C: the configuration box over the editor. It changes the default scrolling delay
// in steps of 5 (0 to 500, wrapping round at both ends), the text direction (R regular,
// M mirrored), joystick control (Y, N) and the two display colours (T, B), and saves
// all seven settings with S; Esc takes every change made in the box back.
#include "editor/config_screen.h"

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "screen/cursor.h"
#include "screen/device_services.h"
#include "screen/text_writer.h"
#include "startup/settings.h"

namespace marquee {

namespace {

constexpr std::int16_t kPage0 = 0;
constexpr bool kNoWait = true;
constexpr int kDelayStep = 5;
constexpr int kDelayMax = 500;

// The help texts of the box; each entry's name is drawn again over its line in cyan.
constexpr std::array<TextRecord, 16> kFixedTexts = {{
    {9, 25, 14, "To make a change, press one of"},
    {10, 25, 14, "the letters next to the entry."},
    {11, 25, 14, "Press S to save or Esc to exit"},
    {11, 31, 11, "S"},
    {11, 44, 11, "Esc"},
    {13, 25, 15, "Default Delay: Display speed."},
    {14, 25, 15, "Lower numbers = faster speed."},
    {13, 25, 11, "Default Delay"},
    {16, 25, 15, "Regular / Mirror: Mirror will"},
    {17, 25, 15, "display the text backwards."},
    {16, 25, 11, "Regular / Mirror"},
    {19, 25, 15, "Joystick Control: Enables or"},
    {20, 25, 15, "disables joystick control."},
    {19, 25, 11, "Joystick Control"},
    {22, 25, 15, "Colors: Text display settings."},
    {22, 25, 11, "Colors"},
}};

// The value area, apart from the colour sample, the delay and the two letters that show
// which direction and which joystick setting hold.
constexpr std::array<TextRecord, 8> kValueLabels = {{
    {4, 26, 11, "    Default Delay = "},
    {5, 26, 11, " Regular / Mirror = "},
    {6, 26, 11, " Joystick Control = "},
    {7, 26, 11, "Text/Bkgrnd Colors: "},
    {4, 51, 31, "<>"},
    {5, 51, 31, "RM"},
    {6, 51, 31, "YN"},
    {7, 51, 31, "TB"},
}};

void Print(Machine& machine, std::string_view text, std::int16_t row, std::int16_t column,
           std::int16_t attribute) {
  FastPrint(machine, text, row, column, attribute, kPage0, kNoWait);
}

void DrawBox(Machine& machine) {
  const std::string bar(30, '\xCD');
  Print(machine, "\xC9" + bar + "\xBB", 3, 24, 15);
  const std::string side = "\xBA" + std::string(30, ' ') + "\xBA";
  for (std::int16_t row = 4; row <= 22; ++row) Print(machine, side, row, 24, 15);
  Print(machine, "\xCC" + bar + "\xB9", 8, 24, 15);
  Print(machine, "\xCC" + bar + "\xB9", 12, 24, 15);
  Print(machine, "\xC8" + bar + "\xBC", 23, 24, 15);
  DrawTextRecords(machine, kFixedTexts, kPage0);
}

std::string DelayField(std::int16_t delay) {
  // Three digits hold 0..999; a hand-edited SETUP.DAT can give anything, which is
  // shown as not fitting rather than as a misleading number.
  if (delay < 0 || delay > 999) return "???";
  char digits[4];
  std::snprintf(digits, sizeof digits, "%03d", static_cast<int>(delay));
  return digits;
}

void DrawValues(Machine& machine, const Settings& settings) {
  for (std::size_t i = 0; i < 4; ++i) {
    const TextRecord& r = kValueLabels[i];
    Print(machine, r.text, r.row, r.column, r.attribute);
  }
  const std::int16_t sample = MakeAttr(settings.TextColor, settings.BackColor);
  Print(machine, "TEST", 7, 46, sample);
  for (std::size_t i = 4; i < 8; ++i) {
    const TextRecord& r = kValueLabels[i];
    Print(machine, r.text, r.row, r.column, r.attribute);
  }
  Print(machine, DelayField(settings.DefaultDelay), 4, 46, 15);
  Print(machine, settings.Mirrored() ? "M" : "R", 5, 46, 15);
  Print(machine, settings.Joystick() ? "Y" : "N", 6, 46, 15);
}

std::string NextKey(Machine& machine) {
  for (;;) {
    std::string key = ReadKeyText(machine);
    if (!key.empty()) return key;
  }
}

// One step of the delay: a step down wraps round below 0 to 500, a step up past 500 to
// 0. Each direction checks only its own end, so a value from a hand-edited file outside
// 0..500 moves by 5 towards the range until it passes the end it is heading for.
std::int16_t StepDelay(std::int16_t delay, int step) {
  const int next = delay + step;
  if (step < 0 && next < 0) return kDelayMax;
  if (step > 0 && next > kDelayMax) return 0;
  return static_cast<std::int16_t>(next);
}

// The next of the sixteen colours, round from 15 to 0. A value outside 0..15 (-1 leaves
// the palette entry as the mode sets it) starts again at 0.
std::int16_t NextColour(std::int16_t colour) {
  return colour >= 0 && colour < 15 ? static_cast<std::int16_t>(colour + 1) : std::int16_t{0};
}

}  // namespace

Next ConfigureSettings(Machine& machine, Session& session) {
  machine.prompter.program().SetScreen(ProgramScreen::Configuration);
  Settings& settings = session.settings;
  HideTextCursor(machine);
  DrawBox(machine);
  // Esc puts back all of it; the spare values are never changed here.
  const Settings backup = settings;
  for (;;) {
    DrawValues(machine, settings);
    const std::string key = NextKey(machine);
    if (key == "<" || key == ",") {
      settings.DefaultDelay = StepDelay(settings.DefaultDelay, -kDelayStep);
    } else if (key == ">" || key == ".") {
      settings.DefaultDelay = StepDelay(settings.DefaultDelay, kDelayStep);
    } else if (key == "R" || key == "r") {
      settings.RegularMirror = 1;
    } else if (key == "M" || key == "m") {
      settings.RegularMirror = 0;
    } else if (key == "Y" || key == "y") {
      settings.JoystickControl = 1;
    } else if (key == "N" || key == "n") {
      settings.JoystickControl = 0;
    } else if (key == "T" || key == "t") {
      settings.TextColor = NextColour(settings.TextColor);
    } else if (key == "B" || key == "b") {
      settings.BackColor = NextColour(settings.BackColor);
    } else if (key == "S" || key == "s") {
      // The change stays in force either way; a save that could not be written is
      // answered with a beep, and the old SETUP.DAT is still there.
      if (!WriteSettings(settings)) machine.speaker.Beep();
      return Next::RefreshEditor;
    } else if (key == "\x1b") {
      settings = backup;
      return Next::RefreshEditor;
    }
  }
}

}  // namespace marquee
