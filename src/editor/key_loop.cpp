#include "editor/key_loop.h"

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
};

// Matched in this order. The first kImmediateKeys act at once; before the others are
// matched, pending keystrokes are thrown away, so that a held cursor key stops when
// it is let go.
constexpr auto kExtendedKeys = std::to_array<ExtendedKey>({
    {scan::kAltF, Action::Search},
    {scan::kF1, Action::Help},
    {scan::kAltJ, Action::Justify},
    {scan::kF2, Action::DisplayAtCurrent},
    {scan::kF3, Action::DisplayAtFirst},
    {scan::kF5, Action::Load},
    {scan::kF10, Action::Save},
    {scan::kAltC, Action::Configure},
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
constexpr std::size_t kImmediateKeys = 8;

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
  for (std::size_t i = 0; i < kImmediateKeys; ++i) {
    if (kExtendedKeys[i].scan == scan_code) {
      return Act(machine, session, kExtendedKeys[i], from_enter, depth);
    }
  }
  DiscardTypeAhead(machine);
  for (std::size_t i = kImmediateKeys; i < kExtendedKeys.size(); ++i) {
    if (kExtendedKeys[i].scan == scan_code) {
      return Act(machine, session, kExtendedKeys[i], from_enter, depth);
    }
  }
  return std::nullopt;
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
    std::int16_t left = 0;
    std::int16_t right = 0;
    MouseButtons(machine, session.startup.MousePresent, left, right);
    EditorState& editor = session.editor;
    if (left == 0) editor.LeftButtonUsed = false;
    if (right == 0) editor.RightButtonUsed = false;
    if (left != 0 && !editor.LeftButtonUsed) {
      editor.LeftButtonUsed = true;
      return StartDisplay(machine, session);
    }
    if (right != 0 && !editor.RightButtonUsed) {
      editor.RightButtonUsed = true;
      editor.CurrentLine = kFirstTextLine;
      return StartDisplay(machine, session);
    }
    if (auto next = DispatchKey(machine, session, ReadKeyText(machine))) return *next;
  }
}

}  // namespace marquee
