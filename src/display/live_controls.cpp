#include "display/live_controls.h"

#include <algorithm>
#include <optional>
#include <string>

#include "display/pad_controls.h"
#include "display/section_jumps.h"
#include "display/status_report.h"
#include "screen/device_services.h"
#include "screen/scan_codes.h"

namespace marquee {

namespace {

constexpr char kEscChar = 27;
constexpr char kBackspaceChar = 8;

struct Buttons {
  bool left = false;
  bool right = false;
  bool Any() const { return left || right; }
  bool Both() const { return left && right; }
};

// Without a mouse both buttons read as up and the driver is not asked.
Buttons ReadButtons(Machine& machine, const Session& session) {
  const HeldButtons held = MouseButtons(machine, session.startup.MousePresent != 0);
  return {held.left, held.right};
}

// The scan code of a key read as text: its second character; a character key has none.
std::int16_t ScanOf(const std::string& key) {
  return key.size() == 2 ? static_cast<std::int16_t>(static_cast<unsigned char>(key[1])) : 0;
}

// The jump keys: Ctrl+Page Down and ] to the next section, Ctrl+Page Up and [ to the
// previous (by scan code, so { and } too).
std::optional<SectionJump> JumpOfScan(std::int16_t key_scan) {
  if (key_scan == scan::kCtrlPgDn || key_scan == scan::kRightBracket) return SectionJump::Next;
  if (key_scan == scan::kCtrlPgUp || key_scan == scan::kLeftBracket) return SectionJump::Previous;
  return std::nullopt;
}

// The same for a key read as text, whose character keys carry no scan code.
std::optional<SectionJump> JumpOfText(const std::string& key) {
  if (key == "]" || key == "}") return SectionJump::Next;
  if (key == "[" || key == "{") return SectionJump::Previous;
  return JumpOfScan(ScanOf(key));
}

void ToggleDirection(ScrollState& state) {
  if (state.ScrollDirection > 0) {
    SetReverse(state);
  } else {
    SetForward(state);
  }
}

// Inverse colours for a moment. The entries as they are now are swapped and put back,
// so a colour that was left as the mode set it comes back as it was.
void Flash(Machine& machine) {
  const int text = machine.video.PaletteEntry(15);
  const int back = machine.video.PaletteEntry(0);
  machine.video.SetPaletteEntry(15, back);
  machine.video.SetPaletteEntry(0, text);
  ReportColours(machine, true);
  RetraceDelay(machine, 20);
  machine.video.SetPaletteEntry(15, text);
  machine.video.SetPaletteEntry(0, back);
  ReportColours(machine, true);
}

}  // namespace

ControlAction ControlFor(std::int16_t key_scan, bool left, bool right) {
  // Presentation remotes send Page Up and Page Down for their two arrows and "b" or "."
  // for their blank-screen button: slower, faster and pause here.
  if (key_scan == scan::kMinus || key_scan == scan::kLeft || key_scan == scan::kPgUp || left) {
    return ControlAction::Slower;
  }
  if (key_scan == scan::kEquals || key_scan == scan::kRight || key_scan == scan::kPgDn || right) {
    return ControlAction::Faster;
  }
  switch (key_scan) {
    case scan::kUp: return ControlAction::Reverse;
    case scan::kDown: return ControlAction::Forward;
    case scan::kBackspace: return ControlAction::Turn;
    case scan::kEsc: return ControlAction::Leave;
    case scan::kSpace:
    case scan::kP:
    case scan::kB:
    case scan::kPeriod: return ControlAction::Pause;
    case scan::kHome: return ControlAction::Fastest;
    case scan::kEnd: return ControlAction::Slowest;
    default: break;
  }
  if (const auto jump = JumpOfScan(key_scan)) {
    return *jump == SectionJump::Next ? ControlAction::NextSection : ControlAction::PreviousSection;
  }
  return ControlAction::None;
}

std::int16_t DelayAfter(ControlAction action, std::int16_t delay) {
  switch (action) {
    case ControlAction::Slower:
      // A delay above the live limit (set on the configuration screen) is already
      // slower than the limit: slower must not make it faster, so it stays.
      if (delay >= kSlowestDelay) return delay;
      return static_cast<std::int16_t>(delay + 1);
    case ControlAction::Faster:
      return static_cast<std::int16_t>(std::max<int>(delay - 1, kFastestDelay));
    case ControlAction::Fastest: return kFastestDelay;
    case ControlAction::Slowest: return kSlowestDelay;
    default: return delay;
  }
}

Continue PollControls(Machine& machine, Session& session, ScrollState& state) {
  std::int16_t ascii = 0;
  std::int16_t key_scan = 0;
  std::int16_t left_presses = 0;
  std::int16_t right_presses = 0;
  KeyOrMouse(machine, false, ascii, key_scan, left_presses, right_presses);
  switch (ReadPad(machine, session)) {
    case PadAction::Leave: return Continue::Leave;
    case PadAction::Reverse: ToggleDirection(state); break;
    case PadAction::Pause:
      if (const Continue c = KeyPause(machine, session, state); c != Continue::Scrolling) return c;
      break;
    case PadAction::NextSection:
      if (JumpToSection(machine, session, state, SectionJump::Next)) return Continue::AtEnd;
      break;
    case PadAction::None: break;
  }
  Buttons buttons = ReadButtons(machine, session);
  if (key_scan == 0 && !buttons.Any()) return Continue::Scrolling;
  // A button seen held is read once more, and the second reading decides.
  if (buttons.Any()) buttons = ReadButtons(machine, session);
  if (buttons.Both()) return MousePause(machine, session, state);

  const ControlAction action = ControlFor(key_scan, buttons.left, buttons.right);
  switch (action) {
    case ControlAction::Reverse: SetReverse(state); break;
    case ControlAction::Forward: SetForward(state); break;
    case ControlAction::Turn: ToggleDirection(state); break;
    case ControlAction::Leave: return Continue::Leave;
    case ControlAction::Pause: return KeyPause(machine, session, state);
    case ControlAction::NextSection:
    case ControlAction::PreviousSection: {
      const auto jump = action == ControlAction::NextSection ? SectionJump::Next : SectionJump::Previous;
      return JumpToSection(machine, session, state, jump) ? Continue::AtEnd : Continue::Scrolling;
    }
    default:
      session.settings.DefaultDelay = DelayAfter(action, session.settings.DefaultDelay);
      break;
  }
  return Continue::Scrolling;
}

Continue MousePause(Machine& machine, Session& session, ScrollState& state) {
  RetraceDelay(machine, 500);
  Buttons buttons = ReadButtons(machine, session);
  while (buttons.Any() && !buttons.Both()) buttons = ReadButtons(machine, session);

  if (buttons.Both()) {
    ToggleDirection(state);
    if (state.screen == DisplayScreen::Colour16) Flash(machine);
    RetraceDelay(machine, 500);
    return Continue::Scrolling;
  }

  // Paused: a held button or any key goes on, Esc leaves; a controller's buttons as in
  // a key pause.
  const PausedReport paused(machine, DisplayPhase::Paused);
  buttons = {};
  std::string key;
  for (;;) {
    if (buttons.Any() || !key.empty()) return Continue::Scrolling;
    buttons = ReadButtons(machine, session);
    key = ReadKeyText(machine);
    if (key == std::string(1, kEscChar)) return Continue::Leave;
    const PadAction pad = ReadPad(machine, session);
    if (pad == PadAction::Leave) return Continue::Leave;
    std::optional<SectionJump> jump = JumpOfText(key);
    if (pad == PadAction::NextSection) jump = SectionJump::Next;
    if (jump) {
      // Paused stays paused, at the section.
      if (JumpToSection(machine, session, state, *jump)) return Continue::AtEnd;
      key.clear();
      continue;
    }
    if (pad != PadAction::None) return Continue::Scrolling;
  }
}

Continue KeyPause(Machine& machine, Session& session, ScrollState& state) {
  const PausedReport paused(machine, DisplayPhase::Paused);
  std::int16_t ascii = 0;
  std::int16_t key_scan = 0;
  std::int16_t left_presses = 0;
  std::int16_t right_presses = 0;
  for (;;) {
    KeyOrMouse(machine, session.startup.MousePresent != 0, ascii, key_scan, left_presses,
               right_presses);
    // Any button of a controller goes on, as any key does; its leave button leaves.
    const PadAction pad = ReadPad(machine, session);
    if (pad == PadAction::Leave) return Continue::Leave;
    std::optional<SectionJump> jump = JumpOfScan(key_scan);
    if (pad == PadAction::NextSection) jump = SectionJump::Next;
    if (jump) {
      // Paused stays paused, at the section.
      if (JumpToSection(machine, session, state, *jump)) return Continue::AtEnd;
      continue;
    }
    if (pad != PadAction::None) return Continue::Scrolling;
    if (ascii != 0 || key_scan != 0 || left_presses != 0 || right_presses != 0) break;
  }
  return key_scan == scan::kEsc ? Continue::Leave : Continue::Scrolling;
}

void WaitForGo(Machine& machine, Session& session) {
  for (;;) {
    if (!ReadKeyText(machine).empty()) return;
    if (ReadPad(machine, session) != PadAction::None) return;
    if (session.startup.MousePresent != 0 && ReadButtons(machine, session).right) {
      RetraceDelay(machine, 200);
      return;
    }
  }
}

EndChoice EndOfText(Machine& machine, Session& session, ScrollState& state) {
  std::string key;
  for (;;) {
    if (key == std::string(1, kEscChar)) return EndChoice::Leave;
    key = ReadKeyText(machine);
    const std::int16_t key_scan = ScanOf(key);
    if (key_scan == scan::kShiftF4 || key_scan == scan::kCtrlHome) return EndChoice::Restart;
    const Buttons buttons = ReadButtons(machine, session);
    const PadAction pad = ReadPad(machine, session);
    if (pad == PadAction::Leave) return EndChoice::Leave;
    std::optional<SectionJump> jump = JumpOfText(key);
    if (pad == PadAction::NextSection) jump = SectionJump::Next;
    if (jump) {
      // The end stood still: the display waits at the section, forward, as paused.
      SetForward(state);
      if (!JumpToSection(machine, session, state, *jump)) {
        switch (KeyPause(machine, session, state)) {
          case Continue::Scrolling: return EndChoice::Jumped;
          case Continue::Leave: return EndChoice::Leave;
          case Continue::AtEnd: break;
        }
      }
      key.clear();
      continue;
    }
    if (buttons.Any() || pad == PadAction::Reverse || key_scan == scan::kUp || key_scan == scan::kDown ||
        key == std::string(1, kBackspaceChar)) {
      RetraceDelay(machine, 100);
      auto& line = session.editor.CurrentLine;
      if (line <= kFirstTextLine + kLinesOnScreen) {
        // The top end: forward again from the first six lines.
        line = static_cast<std::int16_t>(kFirstTextLine + kLinesOnScreen - 1);
        state.GlyphRow = 0;
        SetForward(state);
      } else {
        state.GlyphRow = kLastGlyphRow;
        SetReverse(state);
      }
      return EndChoice::Turned;
    }
  }
}

}  // namespace marquee
