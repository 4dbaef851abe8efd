#include "display/status_report.h"

#include <algorithm>

#include "display/section_jumps.h"

namespace marquee {

namespace {

int WordsOf(const LineText& line) {
  int words = 0;
  bool in_word = false;
  for (int j = 1; j <= static_cast<int>(LineText::kLength); ++j) {
    const bool blank = line.At(j) == ' ';
    if (!blank && !in_word) ++words;
    in_word = !blank;
  }
  return words;
}

}  // namespace

void ReportShowing(Machine& machine, const Session& session, const ScrollState& state) {
  int words = 0;
  for (int line = kFirstTextLine; line <= state.DisplayEnd; ++line) {
    words += WordsOf(session.buffer[line]);
  }
  machine.prompter.Show(state.mirrored, state.DisplayEnd - kFirstTextLine + 1, words);
  ReportPlace(machine, session, state);
}

int SectionOf(const TextBuffer& buffer, int line) {
  int section = 0;
  for (int l = kFirstTextLine; l <= std::min(line, kLastTextLine); ++l) {
    if (StartsSection(buffer, l)) ++section;
  }
  return section;
}

void ReportColours(Machine& machine, bool colour16) {
  ScriptView::Look look = machine.prompter.script_view().look();
  look.text = StandardColourRgb(machine.video.PaletteEntry(colour16 ? 15 : 3));
  look.back = StandardColourRgb(machine.video.PaletteEntry(0));
  machine.prompter.script_view().SetLook(look);
}

int ScriptLineNumber(int line) { return line - (kFirstTextLine - 1); }

void ReportPlace(Machine& machine, const Session& session, const ScrollState& state) {
  PrompterStatus& prompter = machine.prompter;
  prompter.SetDelay(session.settings.DefaultDelay);
  prompter.SetDirection(state.ScrollDirection);
  prompter.SetRowsLeft(RowsLeft(session, state));
  // Scrolling moves the top line by one at a time: the count follows it from the last
  // one; anything else (a fill, a jump) counts over the script up to the line.
  if (const auto top = prompter.script_view().TopLine()) {
    const int line = top->number + (kFirstTextLine - 1);
    const int was = prompter.section_line();
    int section = prompter.section();
    if (line == was) return;
    if (was > 0 && line == was + 1) {
      section += StartsSection(session.buffer, line) ? 1 : 0;
    } else if (was > 0 && line == was - 1) {
      section -= StartsSection(session.buffer, was) ? 1 : 0;
    } else {
      section = SectionOf(session.buffer, line);
    }
    prompter.SetSection(section, line);
  }
}

void ReportPaint(Machine& machine, const Session& session, int y, int line, int glyph_row) {
  const bool in_buffer = line >= kFirstTextLine && line <= kBufferEntries;
  ScriptView::LineBytes text;
  text.fill(' ');
  if (in_buffer) {
    const LineText& source = session.buffer[line];
    for (int j = 1; j <= static_cast<int>(LineText::kLength); ++j) {
      text[static_cast<std::size_t>(j - 1)] = static_cast<std::uint8_t>(source.At(j));
    }
  }
  machine.prompter.script_view().Paint(y, in_buffer ? ScriptLineNumber(line) : 0, glyph_row, text);
}

int RowsLeft(const Session& session, const ScrollState& state) {
  const int line = session.editor.CurrentLine;
  int rows = 0;
  if (state.ScrollDirection > 0) {
    // Forward ends once DisplayEnd has come in whole at the bottom (rows 1..32).
    rows = (state.DisplayEnd - line) * (kLastGlyphRow) + (kLastGlyphRow - state.GlyphRow);
  } else {
    // Reverse ends once FirstTextLine has come in whole at the top (rows 31..0); the
    // incoming line is six above CurrentLine.
    rows = (line - kLinesOnScreen - kFirstTextLine) * kLastGlyphRow + state.GlyphRow;
  }
  return std::max(rows, 0);
}

void ReportStep(Machine& machine, const Session& session, const ScrollState& state) {
  machine.prompter.StepDone(machine.clock.Now(), RowStep(session.settings.DefaultDelay, session.startup.FastScroll == 1), session.settings.DefaultDelay,
                            RowsLeft(session, state));
  ReportPlace(machine, session, state);
}

}  // namespace marquee
