#include "display/scroll_engine.h"

#include <algorithm>

#include "display/status_report.h"
#include "screen/device_services.h"

namespace marquee {

namespace {

constexpr std::uint16_t kColour16Segment = Memory::kGraphicsSegment;
constexpr std::uint16_t kColour4Segment = Memory::kColorSegment;
constexpr std::size_t kScratchWords = 9001;

// The waits are worked out in full integers and then held to what a 16-bit count can
// say, so that a hand-edited delay near the limits cannot wrap round to a short wait.
std::int16_t WaitCount(int count) { return static_cast<std::int16_t>(std::clamp(count, -32768, 32767)); }

void WaitUnits(Machine& machine, int count) { RetraceDelay(machine, WaitCount(count)); }

// The moves of a step that change the picture are bracketed for the panning register:
// it learns when they began and, once they are done, how far the content went and when
// the next step is due (the rest of this step's bus time and its wait; drawing and the
// poll take no machine time).
class StepReport {
 public:
  explicit StepReport(Machine& machine) : machine_(machine) {}
  void Begin(int rows) {
    machine_.video.panning().BeginStep(rows);
    began_ = machine_.clock.Now();
  }
  // `other_bus` is the bus time of the step's moves outside the bracket.
  void End(int rows, int wait_count, Nanos other_bus) {
    const Nanos bus = machine_.clock.Now() - began_ + other_bus;
    machine_.video.panning().EndStep(
        rows, began_, bus + RetraceDelayTime(machine_, WaitCount(wait_count)));
  }

 private:
  Machine& machine_;
  Nanos began_ = 0;
};

void Move(Machine& machine, std::uint16_t src_segment, std::uint16_t src_offset,
          std::uint16_t dst_segment, std::uint16_t dst_offset, std::uint16_t count,
          bool backwards) {
  BlockMove(machine, src_segment, src_offset, dst_segment, dst_offset, count,
            backwards ? MoveDirection::Downward : MoveDirection::Upward);
}

bool Fast(const Session& session) { return session.startup.FastScroll == 1; }

// The moves' offsets and counts, from the rows they move. A downward move names the
// last word of each side.
constexpr std::uint16_t LastWord(std::uint16_t start, std::uint16_t count) {
  return static_cast<std::uint16_t>(start + count - 2);
}
// The 16-colour screen: whole rows in each plane.
constexpr std::uint16_t Row16(int y) { return Colour16RowOffset(y); }
constexpr std::uint16_t Rows16(int n) { return Colour16RowOffset(n); }
// The 4-colour screen: rows of the even bank (screen rows 0, 2, ...) and of the odd
// bank (1, 3, ...), and counts of whole bank rows and some pixels more (four a byte).
constexpr std::uint16_t EvenRow(int n) { return video_layout::BankRowOffset(n); }
constexpr std::uint16_t OddRow(int n) {
  return static_cast<std::uint16_t>(video_layout::kOddBank + video_layout::kInterleavedRowBytes * n);
}
constexpr std::uint16_t Bytes4(int bank_rows, int pixels) {
  return static_cast<std::uint16_t>(video_layout::BankRowOffset(bank_rows) + pixels / 4);
}
constexpr std::uint16_t kBankMove = Bytes4(98, 128);
constexpr std::uint16_t kShortBankMove = Bytes4(97, 136);
constexpr std::uint16_t kLongBankMove = Bytes4(98, 136);

}  // namespace

void SetForward(ScrollState& state) {
  state.ScrollDirection = 1;
  state.EntryRow = kForwardEntryRow;
  state.LineOffset = 0;
}

void SetReverse(ScrollState& state) {
  state.ScrollDirection = -1;
  state.EntryRow = kReverseEntryRow;
  state.LineOffset = -kLinesOnScreen;
}

EnterStatus EnterDisplayMode(Machine& machine, Session& session, ScrollState& state) {
  FontTables font;
  if (LoadFont(machine, session, font) != FontStatus::Loaded) return EnterStatus::FontFailed;

  const std::int16_t video_class = Fast(session) ? kVideoClassCga : session.startup.VideoClass;
  const bool colour16 = video_class == kVideoClassVga || video_class == kVideoClassEga;
  const std::uint8_t screen_mode = colour16 ? mode::kEga16Color : mode::kCga4Color;
  if (!machine.video.HasMode(screen_mode)) return EnterStatus::ModeFailed;

  auto& line = session.editor.CurrentLine;
  line = static_cast<std::int16_t>(
      std::clamp<int>(line, kFirstTextLine, kLastTextLine - (kLinesOnScreen - 1)));
  session.startup.VideoClass = video_class;
  state.screen = colour16 ? DisplayScreen::Colour16 : DisplayScreen::Colour4;
  machine.video.SetMode(screen_mode);
  state.font = font;
  state.font.LineGlyphs.fill(0);
  state.mirrored = session.settings.Mirrored();

  if (colour16) {
    const auto set = [&](int attribute, std::int16_t colour) {
      if (colour >= 0 && colour <= 15) machine.video.SetPaletteEntry(attribute, colour);
    };
    set(15, session.settings.TextColor);
    set(0, session.settings.BackColor);
  }
  // What a front-end needs to draw the lines itself: which font draws them and the
  // colours they show in.
  ScriptView::Look look;
  look.font_digest = FontDigest(font);
  machine.prompter.script_view().SetLook(look);
  ReportColours(machine, colour16);
  // Start-up gives the CGA class its scratch area; a class forced later without one
  // gets it here rather than moving rows through nothing.
  if (!colour16 && !Fast(session) && session.startup.CgaScratchBuffer == 0) {
    session.startup.CgaScratchBuffer = machine.memory.Allocate(2 * kScratchWords);
  }
  return EnterStatus::Ready;
}

PixelRowMask IncomingRowMask(const ScrollState& state, int glyph_row) {
  const PixelRowMask mask = GlyphRowMask(state.font, glyph_row);
  return state.mirrored ? MirroredRow(mask) : mask;
}

void InitialFill(Machine& machine, Session& session, ScrollState& state) {
  auto& line = session.editor.CurrentLine;
  const bool fast = Fast(session);
  const int first = state.screen == DisplayScreen::Colour16 ? kColour16AreaFirst : kColour4AreaFirst;
  // Every fill follows a cleared screen.
  machine.prompter.script_view().Clear(first, kAreaEnd);
  for (int k = 0; k < kLinesOnScreen; ++k) {
    PrepareLineGlyphs(session.buffer[line + k], state.font);
    for (int r = 1; r <= kLastGlyphRow; r += fast ? 2 : 1) {
      const int y = (fast ? 4 : 3) + 32 * k + (r - 1);
      PaintRow(machine.memory, state.screen, y, IncomingRowMask(state, r));
      ReportPaint(machine, session, y, line + k, r);
    }
  }
  line = static_cast<std::int16_t>(line + (kLinesOnScreen - 1));
  state.GlyphRow = 0;
  SetForward(state);
  machine.video.panning().SetArea(first, kAreaEnd);
}

bool AdvanceLine(Machine& machine, Session& session, ScrollState& state) {
  auto& line = session.editor.CurrentLine;
  line = static_cast<std::int16_t>(line + state.ScrollDirection);
  if (line < kFirstTextLine + kLinesOnScreen || line > state.DisplayEnd || line > kLastTextLine) {
    RetraceDelay(machine, 500);
    return true;
  }
  return false;
}

int RowStep(std::int16_t default_delay, bool fast_scroll) {
  return (default_delay >= 10 && !fast_scroll) ? 1 : 2;
}

int StepWaitCount(DisplayScreen screen, bool fast_scroll, int row_step, std::int16_t delay) {
  if (screen == DisplayScreen::Colour4 && (fast_scroll || row_step == 2)) return 2 * delay;
  return row_step == 1 ? delay - 10 : delay;
}

std::int64_t StepBusBytes(DisplayScreen screen, bool fast_scroll, int row_step) {
  (void)row_step;  // both row steps move the same blocks
  if (screen == DisplayScreen::Colour16) return 2 * std::int64_t{Rows16(197)};
  // FastScroll: one move within the even bank. Otherwise four bank moves' worth: a
  // one-row step puts a bank aside into the scratch and back (one video side each) and
  // moves the other bank within video memory; a two-row step moves each bank in itself.
  return (fast_scroll ? 2 : 4) * std::int64_t{kBankMove};
}

bool DrawAndMove(Machine& machine, Session& session, ScrollState& state) {
  const int step = RowStep(session.settings.DefaultDelay, Fast(session));
  state.GlyphRow = static_cast<std::int16_t>(state.GlyphRow + state.ScrollDirection * step);
  if (state.GlyphRow > kLastGlyphRow || state.GlyphRow < 0) return false;

  const int incoming = session.editor.CurrentLine + state.LineOffset;
  const bool in_buffer = incoming >= 1 && incoming <= kBufferEntries;
  PrepareLineGlyphs(in_buffer ? session.buffer[incoming] : LineText{}, state.font);
  const PixelRowMask mask = IncomingRowMask(state, state.GlyphRow);
  if (step == 2 && !Fast(session)) {
    PaintRow(machine.memory, state.screen, state.EntryRow + state.ScrollDirection, mask);
    ReportPaint(machine, session, state.EntryRow + state.ScrollDirection, incoming, state.GlyphRow);
  }
  PaintRow(machine.memory, state.screen, state.EntryRow, mask);
  ReportPaint(machine, session, state.EntryRow, incoming, state.GlyphRow);

  const std::int16_t delay = session.settings.DefaultDelay;
  if (state.screen == DisplayScreen::Colour16) {
    MoveColour16(machine, step, state.ScrollDirection, delay);
  } else {
    MoveColour4(machine, session.startup.CgaScratchBuffer, Fast(session), step,
                state.ScrollDirection, delay);
  }
  return true;
}

bool LineEnd(Machine& machine, Session& session, ScrollState& state) {
  if (state.ScrollDirection > 0) {
    if (state.GlyphRow < kLastGlyphRow) return false;
    state.GlyphRow = 0;
  } else {
    if (state.GlyphRow > 0) return false;
    state.GlyphRow = kLastGlyphRow;
  }
  return AdvanceLine(machine, session, state);
}

void MoveColour16(Machine& machine, int row_step, int direction, std::int16_t delay) {
  constexpr std::uint16_t seg = kColour16Segment;
  const int wait = row_step == 1 ? delay - 10 : delay;
  ScriptView& view = machine.prompter.script_view();
  StepReport report(machine);
  report.Begin(direction * row_step);
  if (direction > 0) {
    // Rows 2..198 (or 3..199) to rows 1..197.
    Move(machine, seg, Row16(row_step == 1 ? 2 : 3), seg, Row16(1), Rows16(197), false);
    view.Move(1, 198, row_step);
  } else if (row_step == 1) {
    // Rows 0..196 to rows 1..197, highest word first.
    Move(machine, seg, LastWord(Row16(0), Rows16(197)), seg, LastWord(Row16(1), Rows16(197)),
         Rows16(197), true);
    view.Move(1, 198, -1);
  } else {
    // Rows 0..195 to rows 2..197; rows 0 and 1 then return to background (row 1 held
    // the upper copy of the doubled entry row).
    Move(machine, seg, LastWord(Row16(0), Rows16(196)), seg, LastWord(Row16(2), Rows16(196)),
         Rows16(196), true);
    ClearRowColour16(machine.memory, 0);
    ClearRowColour16(machine.memory, 1);
    view.Move(2, 198, -2);
    view.ClearRow(0);
    view.ClearRow(1);
  }
  report.End(direction * row_step, wait, 0);
  WaitUnits(machine, wait);
}

void MoveColour4(Machine& machine, std::uint16_t scratch, bool fast_scroll, int row_step,
                 int direction, std::int16_t delay) {
  constexpr std::uint16_t seg = kColour4Segment;
  // The script view follows the moves in whole rows. Where a move ends inside a row
  // (the last rows of a reverse two-row step), the view gives the row what the move
  // brought to its left part.
  ScriptView& view = machine.prompter.script_view();
  StepReport report(machine);
  if (fast_scroll) {
    // The even bank alone, by one bank row (two screen rows).
    report.Begin(2 * direction);
    if (direction > 0) {
      Move(machine, seg, EvenRow(2), seg, EvenRow(1), kBankMove, false);
      view.Move(2, 198, 2);
    } else {
      Move(machine, seg, LastWord(EvenRow(0), kShortBankMove), seg,
           LastWord(EvenRow(1), kShortBankMove), kShortBankMove, true);
      view.Move(2, 198, -2);
    }
    report.End(2 * direction, 2 * delay, 0);
    WaitUnits(machine, 2 * delay);
    return;
  }
  if (row_step == 1) {
    // A one-row shift exchanges the banks: one bank goes aside into the scratch, the
    // other takes its place, and the scratch goes where the other bank was. The picture
    // changes with the second move, after the wait.
    const Nanos aside = machine.clock.Now();
    Move(machine, seg, direction > 0 ? EvenRow(2) : OddRow(0), scratch, 0, kBankMove, false);
    const Nanos aside_bus = machine.clock.Now() - aside;
    WaitUnits(machine, delay - 10);
    report.Begin(direction);
    if (direction > 0) {
      Move(machine, seg, OddRow(1), seg, EvenRow(1), kBankMove, false);
      Move(machine, scratch, 0, seg, OddRow(1), kBankMove, false);
      view.Move(2, 198, 1);
    } else {
      Move(machine, seg, EvenRow(1), seg, OddRow(1), kBankMove, false);
      Move(machine, scratch, 0, seg, EvenRow(1), kBankMove, false);
      view.Move(2, 198, -1);
    }
    report.End(direction, delay - 10, aside_bus);
    return;
  }
  // A two-row shift moves each bank within itself.
  report.Begin(2 * direction);
  if (direction > 0) {
    Move(machine, seg, OddRow(2), seg, OddRow(1), kBankMove, false);
    Move(machine, seg, EvenRow(2), seg, EvenRow(1), kBankMove, false);
    view.Move(2, 198, 2);
  } else {
    // The odd bank's move starts one row's worth of never-shown bytes below the bank.
    Move(machine, seg, LastWord(OddRow(-1), kLongBankMove), seg,
         LastWord(OddRow(0), kLongBankMove), kLongBankMove, true);
    Move(machine, seg, LastWord(EvenRow(0), kShortBankMove), seg,
         LastWord(EvenRow(1), kShortBankMove), kShortBankMove, true);
    // Row 1 (the odd bank's first) takes the never-shown bytes below the bank.
    view.Move(1, 198, -2);
  }
  report.End(2 * direction, 2 * delay, 0);
  WaitUnits(machine, 2 * delay);
}

}  // namespace marquee
