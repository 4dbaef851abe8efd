// What a remote can read of the prompter, composed from what the program publishes of
// its display (machine/prompter_status.h) and what the operator's front-end holds (the
// reading line's height, the reading aids on or off). The figures are the reading aids'
// own: a remote and the strip never disagree.
#pragma once

#include <cstdint>
#include <string>

#include "machine/prompter_status.h"
#include "machine/types.h"

namespace marquee {

struct RemoteStatus {
  // The screen that is up: "title", "editor", "help", "dialog", "configuration",
  // "question", "display" or "other".
  std::string screen;
  // The display's state while it shows: "waiting" (for the go), "countdown",
  // "scrolling", "paused" or "end"; "" while it does not.
  std::string state;
  bool showing = false;
  bool paused = false;    // as the strip says "paused": waiting, counting down, paused, at an end
  int countdown = 0;      // whole seconds still to count down; 0 when none runs
  int direction = 0;      // 1 forward, -1 reverse; 0 while the display does not show
  int delay = -1;         // the display's delay; -1 while it does not show
  int lines_per_minute = -1;  // as the strip shows them; -1 until measured
  int words_per_minute = -1;
  std::int64_t elapsed_ms = 0;  // since the go; 0 before it
  std::int64_t left_ms = -1;    // the rest of the script at this speed; -1 until measured
  std::string elapsed_text;     // "0:01:23", as the strip shows it
  std::string left_text;        // "4:56", or "--" until measured
  int marker_line = 0;          // the script line at the reading line (1-based); 0 none
  std::string marker_text;      // its text, UTF-8, without trailing blanks
  int section = 0;              // the section the line at the top of the text area is in; 0 none
  std::string script;           // the script's file name as the status line shows it, UTF-8
  bool aids = false;            // the operator's reading aids are on
  friend bool operator==(const RemoteStatus&, const RemoteStatus&) = default;
};

// What the operator's front-end holds that the status tells.
struct OperatorView {
  int marker_row = 66;  // the reading line, in rows of the 200-row display
  bool aids = false;
  friend bool operator==(const OperatorView&, const OperatorView&) = default;
};

// The status at `now` on the machine's timeline.
RemoteStatus ComposeStatus(const PrompterStatus& prompter, const OperatorView& view, Nanos now);

}  // namespace marquee
