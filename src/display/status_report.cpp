#include "display/status_report.h"

#include <algorithm>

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
}

}  // namespace marquee
