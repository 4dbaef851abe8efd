// The headless script: one command a line, "#" starts a comment.
//
//   key NAME            press and release one key (see machine/bios_keys.h for names)
//   type TEXT           type the rest of the line (after one blank), key by key
//   burst TEXT          put all of TEXT's keys into the buffer at once
//   wait MS             let MS more milliseconds pass before the next command
//   pace MS             the gap between commands from here on (default 50)
//   hold MS             let up to MS milliseconds of real time pass (no machine time),
//                       ending early when a signal asks the program to end; for tests
//                       that send signals to a running program
//   remote MS           let up to MS milliseconds of real time pass (no machine time)
//                       until a remote's command waits (--remote, --osc), and carry it
//                       out at once, as `key` carries out its key; none within MS fails
//                       the run (status 3)
//   mouse left|right down|up
//   joystick plug|unplug          a virtual game controller comes or goes
//   joystick axis N               its speed axis moves to N (-32768..32767)
//   joystick button N down|up     its button N (1..4) goes down or up
//   dump NAME           write the visible screen (see machine/screen_dump.h)
//   dump-aids NAME      write NAME.ppm: the screen as a window shows it with its reading
//                       aids on (see host/overlay/reading_aids.h) and the countdown's
//                       digits while one runs (host/overlay/countdown_overlay.h)
//   dump-strip NAME     write NAME.strip: the reading aids' strip as a line of text
//   beeps N             the number of beeps so far must be N
//   expect-file PATH [HEX ...]   PATH (relative to where the run started) must exist,
//                       and hold exactly these bytes when they are given
//   quit                end the run (exit status 0)
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/input/input_event.h"
#include "machine/types.h"

namespace marquee {

struct ScriptCommand {
  // Input gives its events one at a time, each at a poll a pace after the one before
  // (key, type, mouse, joystick); Burst gives them all at once.
  enum class Kind { Input, Burst, Wait, Pace, Hold, Remote, Dump, DumpAids, DumpStrip, Beeps, ExpectFile, Quit };
  Kind kind = Kind::Quit;
  int line = 0;                    // 1-based line in the script file
  std::vector<InputEvent> input;   // Input, Burst
  std::int64_t number = 0;         // Wait, Pace, Hold, Remote (ms), Beeps (count)
  std::string text;                // Dump (name), ExpectFile (path)
  std::string bytes;               // ExpectFile: expected content
  bool check_bytes = false;
};

// The longest wait, pace or hold, about 31 years; and the longest machine time the
// script's own waits and paces may add up to over the whole script, about 95 years. An
// idle program lets a wait pass at once, so a script reaches its total in moments; the
// machine's nanosecond clock counts about 292 years, which leaves the program's own time
// (and every sum on the way) far from its end.
constexpr std::int64_t kMaxScriptMilliseconds = 1'000'000'000'000;
constexpr std::int64_t kMaxScriptTotalMilliseconds = 3'000'000'000'000;
// The gap between commands until a `pace` says otherwise.
constexpr std::int64_t kDefaultPaceMilliseconds = 50;

struct Script {
  std::string file;  // for messages
  std::vector<ScriptCommand> commands;
};

// Parses script text. On an error returns false and sets *error to "FILE:LINE: what".
bool ParseScript(const std::string& file_name, const std::string& text, Script& script,
                 std::string* error);
bool LoadScript(const std::filesystem::path& path, Script& script, std::string* error);

}  // namespace marquee
