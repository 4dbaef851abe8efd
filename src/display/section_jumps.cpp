#include "display/section_jumps.h"

#include <algorithm>

#include "display/status_report.h"

namespace marquee {

namespace {

// Refills the text area from `line` at the top, as a display's start does: the state is
// then that of InitialFill (forward, CurrentLine the last line drawn).
void Refill(Machine& machine, Session& session, ScrollState& state, int line) {
  if (state.screen == DisplayScreen::Colour16) {
    machine.memory.ClearGraphicsPlanes();
  } else {
    machine.memory.ClearRegion(Memory::kColorSegment);
  }
  // Six lines must fit below the first, as at every start.
  session.editor.CurrentLine = static_cast<std::int16_t>(
      std::clamp<int>(line, kFirstTextLine, kLastTextLine - (kLinesOnScreen - 1)));
  InitialFill(machine, session, state);
}

// From the state after a refill at `line`: forward the next line is due at the bottom;
// in reverse the line above `line` is due at the top, as after a turn at the bottom of
// these six lines.
bool GoOn(Machine& machine, Session& session, ScrollState& state, bool forward) {
  if (!forward) {
    session.editor.CurrentLine = static_cast<std::int16_t>(session.editor.CurrentLine + 1);
    state.GlyphRow = kLastGlyphRow;
    SetReverse(state);
  }
  return AdvanceLine(machine, session, state);
}

}  // namespace

bool StartsSection(const TextBuffer& buffer, int line) {
  if (line == kFirstTextLine) return true;
  if (line < kFirstTextLine || line > kLastTextLine) return false;
  return !buffer.IsBlank(line) && buffer.IsBlank(line - 1);
}

std::optional<int> SectionAfter(const TextBuffer& buffer, int line, int last) {
  last = std::min(last, kLastTextLine);
  for (int l = std::max(line + 1, kFirstTextLine); l <= last; ++l) {
    if (StartsSection(buffer, l)) return l;
  }
  return std::nullopt;
}

std::optional<int> SectionBefore(const TextBuffer& buffer, int line) {
  for (int l = std::min(line - 1, kLastTextLine); l >= kFirstTextLine; --l) {
    if (StartsSection(buffer, l)) return l;
  }
  return std::nullopt;
}

int TopLine(const Session& session, const ScrollState& state) {
  // Either way the line six above CurrentLine is at the top until its last row has gone
  // (forward) or CurrentLine has not yet begun to come in (reverse): GlyphRow 32.
  const int line = session.editor.CurrentLine;
  return state.GlyphRow >= kLastGlyphRow ? line - (kLinesOnScreen - 1) : line - kLinesOnScreen;
}

namespace {

bool Jump(Machine& machine, Session& session, ScrollState& state, SectionJump jump) {
  const bool forward = state.ScrollDirection > 0;
  const int top = TopLine(session, state);
  if (jump == SectionJump::Next) {
    if (const auto next = SectionAfter(session.buffer, top, state.DisplayEnd)) {
      Refill(machine, session, state, *next);
      return GoOn(machine, session, state, forward);
    }
    // The bottom end: the last line at the bottom, where forward scrolling stops.
    Refill(machine, session, state, std::max<int>(kFirstTextLine, state.DisplayEnd - (kLinesOnScreen - 1)));
    return GoOn(machine, session, state, true);
  }
  if (const auto previous = SectionBefore(session.buffer, top)) {
    Refill(machine, session, state, *previous);
    return GoOn(machine, session, state, forward);
  }
  // The top end: the first line at the top, where reverse scrolling stops.
  Refill(machine, session, state, kFirstTextLine);
  return GoOn(machine, session, state, false);
}

}  // namespace

bool JumpToSection(Machine& machine, Session& session, ScrollState& state, SectionJump jump) {
  const bool at_end = Jump(machine, session, state, jump);
  // The reading aids' time left and the section follow the display at once.
  ReportPlace(machine, session, state);
  return at_end;
}

}  // namespace marquee
