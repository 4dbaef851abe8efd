#include "host/remote/remote_status.h"

#include <string_view>

#include "host/overlay/aids_figures.h"
#include "machine/cp437.h"

namespace marquee {

namespace {

std::string StateName(DisplayPhase phase) {
  switch (phase) {
    case DisplayPhase::Waiting: return "waiting";
    case DisplayPhase::Countdown: return "countdown";
    case DisplayPhase::Scrolling: return "scrolling";
    case DisplayPhase::Paused: return "paused";
    case DisplayPhase::AtEnd: return "end";
  }
  return "";
}

// A row the display never painted (the one-row gap between the lines of a fill and
// the first line scrolled in after it) holds no line; the reading line standing on it
// reads the line beside it, as the eye does.
std::optional<ScriptView::LineAt> LineAtMarker(const ScriptView& view, int row) {
  for (const int r : {row, row - 1, row + 1}) {
    if (auto line = view.LineAtRow(r)) return line;
  }
  return std::nullopt;
}

std::string TextOf(const ScriptView::LineBytes& bytes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // CP437 0 shows as a blank too.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
  return cp437::ToUtf8(text);
}

}  // namespace

RemoteStatus ComposeStatus(const PrompterStatus& prompter, const OperatorView& view, Nanos now) {
  RemoteStatus status;
  const bool showing = prompter.showing();
  status.showing = showing;
  status.paused = prompter.paused();
  status.screen = showing ? "display" : std::string(ProgramScreenName(prompter.program().screen()));
  status.state = showing ? StateName(prompter.phase()) : "";
  status.countdown = prompter.countdown();
  status.direction = showing ? prompter.direction() : 0;
  status.delay = showing ? prompter.delay() : -1;

  const AidsFigures figures = FiguresOf(prompter);
  if (figures.measured) {
    status.lines_per_minute = static_cast<int>(ShownFigure(figures.lines_a_minute));
    status.words_per_minute = static_cast<int>(ShownFigure(figures.words_a_minute));
    status.left_ms = figures.left / kMillisecond;
    status.left_text = ClockText(figures.left);
  } else {
    status.left_text = "--";
  }
  const Nanos elapsed = prompter.Elapsed(now);
  status.elapsed_ms = elapsed / kMillisecond;
  status.elapsed_text = ClockText(elapsed);

  if (showing) {
    if (const auto line = LineAtMarker(prompter.script_view(), view.marker_row)) {
      status.marker_line = line->number;
      status.marker_text = TextOf(line->text);
    }
    status.section = prompter.section();
  }
  status.script = cp437::ToUtf8(prompter.program().script_name());
  status.aids = view.aids;
  return status;
}

}  // namespace marquee
