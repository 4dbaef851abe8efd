// Start-up: runs once, in a fixed order, and leaves every value the rest of the run
// reads (start directory, adapter class, settings, command-line switches, the proved
// graphics mode, the mouse) in the session before the editor is entered.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "machine/machine.h"
#include "next.h"
#include "session.h"

namespace marquee {

// The exit status after the unsupported-adapter message.
constexpr int kUnsupportedAdapterStatus = 1;

// The one line of the unsupported-adapter exit, with its six leading blanks.
constexpr std::string_view kUnsupportedAdapterLine =
    "      I can't support your video card.  I can only use CGA, EGA, or VGA.";

// The directory as DOS reports it, ending in exactly the backslash it needs: a root
// ("C:\") keeps its one, any other directory gets one appended.
std::string StartDirectoryFrom(std::string_view drive_and_directory);

// -1 when the video BIOS answers the display-combination call, else 0.
std::int16_t VgaPresent(Machine& machine);
// 0 without an EGA, 1 for an EGA driving a colour display, 2 for a monochrome one.
std::int16_t EgaInfo(Machine& machine);
// VGA, a colour EGA, or else CGA (an EGA on a monochrome display counts as CGA).
std::int16_t ClassifyAdapter(Machine& machine);

// Applies the switch letters F, E, V, C, R and J found anywhere in the command tail
// (case-insensitive, up to a carriage return); later letters override earlier ones.
void ApplyCommandTail(std::string_view tail, StartupValues& startup, Settings& settings);

// Enters the graphics mode the class needs: 0Dh for VGA and EGA, 06h for CGA. An EGA
// that cannot enter 0Dh falls back to CGA once. In the CGA class the scroll path's work
// area is allocated. False when the adapter cannot be supported.
bool ProveGraphicsMode(Machine& machine, StartupValues& startup);

// Clears the screen and writes the unsupported-adapter message there and on `console`.
void ShowUnsupportedAdapter(Machine& machine, std::ostream& console);

// 0 without a mouse driver or without a mouse, else the driver's button count.
std::int16_t MouseReset(Machine& machine);

// The whole start-up sequence. Continues with StartEditor, or ends the program (status
// kUnsupportedAdapterStatus) when the adapter cannot be supported. Why a file named with
// --open could not be read goes to `errors`.
Next RunStartup(Machine& machine, Session& session, std::string_view command_tail,
                std::ostream& console, std::ostream& errors);

}  // namespace marquee
