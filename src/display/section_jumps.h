// Sections of the script and the display's jumps between them. A section starts at
// FirstTextLine and at every line with text that follows a blank line: the paragraphs
// the conversion of a text file makes, or whatever the script's author separates with
// an empty line.
//
// A jump refills the screen with the section's first line at the top of the text area,
// as a display started at that line shows it, and the display goes on in the direction
// it had, with no new go: forward the next line comes in at the bottom, in reverse the
// line above the section at the top. The reference is the line at the top of the text
// area (even partly shown): the next section is the first that starts below it, the
// previous the last that starts above it, so that a jump back in the middle of a section
// goes to its own start. A jump past either end stands at that end as the scrolling
// would have stopped there: past the last section the script's last six lines with its
// last line at the bottom (forward), before the first the first six lines (reverse).
#pragma once

#include <optional>

#include "display/scroll_engine.h"
#include "machine/machine.h"
#include "script/text_buffer.h"
#include "session.h"

namespace marquee {

enum class SectionJump { Next, Previous };

// Whether a section starts at `line` (FirstTextLine always does).
bool StartsSection(const TextBuffer& buffer, int line);
// The first section start after `line`, up to `last`; none when there is none.
std::optional<int> SectionAfter(const TextBuffer& buffer, int line, int last);
// The last section start before `line`; none before FirstTextLine + 1.
std::optional<int> SectionBefore(const TextBuffer& buffer, int line);

// The line at the top of the text area after a step, after AdvanceLine or at an end.
int TopLine(const Session& session, const ScrollState& state);

// Carries out a jump. Returns true when it went past an end: the display stands at that
// end (AdvanceLine has reported it, with its wait).
bool JumpToSection(Machine& machine, Session& session, ScrollState& state, SectionJump jump);

}  // namespace marquee
