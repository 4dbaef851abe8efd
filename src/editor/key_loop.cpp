#include "editor/key_loop.h"

#include <algorithm>
#include <array>

#include "display/display_control.h"
#include "editor/config_screen.h"
#include "editor/editing.h"
#include "editor/help_screen.h"
#include "editor/save_question.h"
#include "editor/search.h"
#include "files/file_dialog.h"
#include "screen/device_services.h"

namespace marquee {

namespace {

enum class Action {
  Search,
  Help,
  Justify,
  DisplayAtCurrent,
  DisplayAtFirst,
  Load,
  Save,
  Configure,
  EraseLine,
  InsertLine,
  Move,
  DeleteChar,
  ToggleTypeover,
};

struct ExtendedKey {
  std::uint8_t scan;
  Action action;
  // Keys that act at once. Before any other key acts, pending keystrokes are thrown
  // away, so that a held cursor key stops when it is let go.
  bool at_once = false;
};

// Matched in this order.
constexpr auto kExtendedKeys = std::to_array<ExtendedKey>({
    {scan::kAltF, Action::Search, true},
    {scan::kF1, Action::Help, true},
    {scan::kAltJ, Action::Justify, true},
    {scan::kF2, Action::DisplayAtCurrent, true},
    {scan::kF3, Action::DisplayAtFirst, true},
    {scan::kF5, Action::Load, true},
    {scan::kF10, Action::Save, true},
    {scan::kAltC, Action::Configure, true},
    {scan::kAltD, Action::EraseLine},
    {scan::kAltI, Action::InsertLine},
    {scan::kCtrlHome, Action::Move},
    {scan::kCtrlEnd, Action::Move},
    {scan::kHome, Action::Move},
    {scan::kEnd, Action::Move},
    {scan::kDel, Action::DeleteChar},
    {scan::kLeft, Action::Move},
    {scan::kRight, Action::Move},
    {scan::kDown, Action::Move},
    {scan::kUp, Action::Move},
    {scan::kPgUp, Action::Move},
    {scan::kPgDn, Action::Move},
    {scan::kIns, Action::ToggleTypeover},
});
static_assert(kExtendedKeys.size() == 22);

// Enter hands on Alt+I, Backspace and Del hand on Alt+D; none of those hands on again,
// so a chain longer than this is a fault and ends in a redraw.
constexpr int kMaxHandOns = 4;

constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kFirstTyped = 32;
constexpr std::uint8_t kLastTyped = 175;

std::optional<Next> AfterEdit(Machine& machine, Session& session, EditResult result, int depth) {
  switch (result) {
    case EditResult::Refresh: return Next::RefreshEditor;
    case EditResult::KeyLoop: return std::nullopt;
    case EditResult::HandOnAltD:
      return DispatchExtendedKey(machine, session, scan::kAltD, false, depth + 1);
    case EditResult::HandOnAltIFromEnter:
      return DispatchExtendedKey(machine, session, scan::kAltI, true, depth + 1);
  }
  return Next::RefreshEditor;
}

std::optional<Next> Act(Machine& machine, Session& session, const ExtendedKey& key,
                        bool from_enter, int depth) {
  switch (key.action) {
    case Action::Search: return TextSearch(machine, session);
    case Action::Help: return ShowHelp(machine, session);
    case Action::Justify:
      return AfterEdit(machine, session, JustifyLine(machine, session), depth);
    case Action::DisplayAtCurrent: return StartDisplay(machine, session);
    case Action::DisplayAtFirst:
      session.editor.CurrentLine = kFirstTextLine;
      return StartDisplay(machine, session);
    case Action::Load: return LoadAfterSaveQuestion(machine, session);
    case Action::Save: return OpenFileDialog(machine, session, kDialogSave);
    case Action::Configure: return ConfigureSettings(machine, session);
    case Action::EraseLine:
      return AfterEdit(machine, session, EraseLine(machine, session), depth);
    case Action::InsertLine:
      return AfterEdit(machine, session, InsertLine(machine, session, from_enter), depth);
    case Action::Move:
      return AfterEdit(machine, session, MoveCursor(machine, session, key.scan), depth);
    case Action::DeleteChar:
      return AfterEdit(machine, session, PressDel(machine, session), depth);
    case Action::ToggleTypeover:
      return AfterEdit(machine, session, ToggleTypeover(machine, session), depth);
  }
  return std::nullopt;
}

}  // namespace

std::optional<Next> DispatchExtendedKey(Machine& machine, Session& session, std::uint8_t scan_code,
                                        bool from_enter, int depth) {
  if (depth > kMaxHandOns) return Next::RefreshEditor;
  const auto key = std::find_if(kExtendedKeys.begin(), kExtendedKeys.end(),
                                [scan_code](const ExtendedKey& k) { return k.scan == scan_code; });
  if (key != kExtendedKeys.end() && key->at_once) return Act(machine, session, *key, from_enter, depth);
  DiscardTypeAhead(machine);
  if (key == kExtendedKeys.end()) return std::nullopt;
  return Act(machine, session, *key, from_enter, depth);
}

std::optional<Next> DispatchKey(Machine& machine, Session& session, std::string_view key) {
  if (key.empty()) return std::nullopt;
  if (key.size() >= 2 && static_cast<std::uint8_t>(key[1]) > 0) {
    return DispatchExtendedKey(machine, session, static_cast<std::uint8_t>(key[1]));
  }
  const auto code = static_cast<std::uint8_t>(key[0]);
  if (code == kBackspace) return AfterEdit(machine, session, PressBackspace(machine, session), 0);
  if (code == kEnter) return AfterEdit(machine, session, PressEnter(machine, session), 0);
  if (code == kEsc) return SaveQuestion(machine, session);
  if (code >= kFirstTyped && code <= kLastTyped) {
    return AfterEdit(machine, session, TypeCharacter(machine, session, code), 0);
  }
  return std::nullopt;
}

Next EditorKeyLoop(Machine& machine, Session& session) {
  for (;;) {
    const HeldButtons held = MouseButtons(machine, session.startup.MousePresent != 0);
    EditorState& editor = session.editor;
    if (!held.left) editor.LeftButtonUsed = false;
    if (!held.right) editor.RightButtonUsed = false;
    if (held.left && !editor.LeftButtonUsed) {
      editor.LeftButtonUsed = true;
      return StartDisplay(machine, session);
    }
    if (held.right && !editor.RightButtonUsed) {
      editor.RightButtonUsed = true;
      editor.CurrentLine = kFirstTextLine;
      return StartDisplay(machine, session);
    }
    if (auto next = DispatchKey(machine, session, ReadKeyText(machine))) return *next;
  }
}

}  // namespace marquee
