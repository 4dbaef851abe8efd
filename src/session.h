// The program's shared state for the whole run, owned by main and passed by reference
// to every screen: the script, the editor state, the start-up values, the settings, and
// what the search and the file dialog remember between uses.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "script/saved_text.h"
#include "script/text_buffer.h"

namespace marquee {

// The seven values kept in SETUP.DAT, in file order.
struct Settings {
  std::int16_t JoystickControl = 0;
  std::int16_t DefaultDelay = 0;
  std::int16_t RegularMirror = 0;
  std::int16_t TextColor = 0;
  std::int16_t BackColor = 0;
  std::int16_t Spare1 = 0;
  std::int16_t Spare2 = 0;
  // RegularMirror 1 is the regular text direction and 0 the mirrored one; any other
  // value (from a hand-edited file) stays regular, as the display always showed it.
  bool Mirrored() const { return RegularMirror == 0; }
  // JoystickControl 1 lets a game controller drive the display; any value but 0 counts.
  bool Joystick() const { return JoystickControl != 0; }
  // Spare1 holds the display's countdown after the go, in seconds: 1..60 counts down,
  // anything else (0 in every file the original rules wrote) is none. The value itself
  // is kept and written back unchanged, as the spare always was.
  static constexpr std::int16_t kMostCountdownSeconds = 60;
  int CountdownSeconds() const {
    return Spare1 >= 1 && Spare1 <= kMostCountdownSeconds ? Spare1 : 0;
  }
  friend bool operator==(const Settings&, const Settings&) = default;
};

// Adapter classes.
constexpr std::int16_t kVideoClassVga = 1;
constexpr std::int16_t kVideoClassEga = 2;
constexpr std::int16_t kVideoClassCga = 4;

struct StartupValues {
  std::string StartDir;  // drive and directory at start, always ending in "\"
  std::int16_t VideoClass = kVideoClassVga;
  std::int16_t FastScroll = 0;
  // Segment of the CGA scroll path's work area (9001 words), 0 until allocated.
  std::uint16_t CgaScratchBuffer = 0;
  std::int16_t MousePresent = 0;
};

struct CursorShape {
  std::int16_t first = 0;
  std::int16_t last = 0;
};

struct EditorState {
  std::int16_t CurrentLine = 0;
  std::int16_t CurrentColumn = 1;
  std::int16_t TypeoverMode = 0;
  std::int16_t JustifyCycle = 1;
  CursorShape Shape;
  std::string FileName;
  // Shown once in the notice field in place of its usual text (a file named at start
  // that could not be opened), then cleared.
  std::string Notice;
  std::int16_t ExitAfterSave = 0;
  // Set by "Y" to the question F5 asks about a changed text: a completed save then
  // opens the load dialog. Cleared whenever the file dialog is left.
  std::int16_t LoadAfterSave = 0;
  // A held mouse button starts the display once: until it is let go, the key loop takes
  // it as up (an empty script would otherwise beep and redraw for as long as it is held).
  bool LeftButtonUsed = false;
  bool RightButtonUsed = false;
};

struct Session {
  TextBuffer buffer;
  // The text as the last save or load left it.
  SavedText saved_text;
  EditorState editor;
  StartupValues startup;
  Settings settings;
  std::string SearchText;
  std::string BrowsePath;
  // Where the display font is looked for when the start directory has none: the
  // installed data directory and, for a build tree, the executable's directory.
  std::vector<std::filesystem::path> FontFallbackDirs;
  // A host file to load before the editor first starts (--open), as F5 would load it;
  // a relative name is taken from the start directory.
  std::filesystem::path OpenAtStart;
  // The countdown given on the command line (--countdown), 0..60 seconds: it takes
  // Spare1's place for the run once SETUP.DAT is read (Alt+C S then keeps it there).
  std::optional<std::int16_t> CountdownAtStart;
  // The user's state directory for marquee ($XDG_STATE_HOME/marquee, else
  // ~/.local/state/marquee), made when a rescue file must go there because neither the
  // save directory nor the start directory can take it; empty when there is no home.
  std::filesystem::path RescueStateDir;
  // The process exit status once the program has ended.
  int exit_status = 0;
};

}  // namespace marquee
