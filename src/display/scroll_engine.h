// The scroll engine of the prompter display. It never redraws the text area: each step
// draws one glyph row of the incoming line into the entry row at the edge of the text
// area, shifts the area by one or two pixel rows with block moves of video memory, and
// waits. The speed is the wait after each step (in units of 25 scan lines) and the
// choice between one-row and two-row steps.
//
// Forward the text moves up and rows come in at the bottom (entry row 196, incoming line
// CurrentLine); reverse it moves down and rows come in at the top (entry row 2, incoming
// line CurrentLine - 6). A change of direction keeps GlyphRow and CurrentLine, so the
// picture turns without a jump.
#pragma once

#include <cstdint>

#include "display/font.h"
#include "display/video_rows.h"
#include "machine/machine.h"
#include "session.h"

namespace marquee {

constexpr std::int16_t kForwardEntryRow = 196;
constexpr std::int16_t kReverseEntryRow = 2;
constexpr int kLinesOnScreen = 6;
constexpr int kLastGlyphRow = 32;
// The rows the moves shift, [first, end): the text area the panning register reports.
constexpr int kColour16AreaFirst = 1;
constexpr int kColour4AreaFirst = 2;
constexpr int kAreaEnd = 198;

struct ScrollState {
  DisplayScreen screen = DisplayScreen::Colour16;
  std::int16_t ScrollDirection = 1;  // +1 forward, -1 reverse
  std::int16_t GlyphRow = 0;         // the glyph row the last step drew
  std::int16_t EntryRow = kForwardEntryRow;
  std::int16_t LineOffset = 0;  // the incoming line is CurrentLine + LineOffset
  std::int16_t DisplayEnd = kFirstTextLine;  // the last non-blank text line
  // Every row is drawn turned left to right (RegularMirror 0), for a beam-splitter
  // glass. Set at every start and restart from the settings.
  bool mirrored = false;
  FontTables font;
};

void SetForward(ScrollState& state);
void SetReverse(ScrollState& state);

enum class EnterStatus { Ready, FontFailed, ModeFailed };

// Starts or restarts the screen. The font is read first, so that a font that cannot be
// read, or a screen the adapter does not have, leaves everything (mode, CurrentLine,
// VideoClass) as it was. Then: CurrentLine
// is limited to FirstTextLine..LastTextLine - 5; FastScroll forces VideoClass 4; the
// screen for the class is entered; on the 16-colour screen palette entries 15 and 0
// take TextColor and BackColor. A colour outside 0..15 (-1 among them) leaves its entry
// as the mode set it. RegularMirror 0 mirrors the rows drawn from here on.
EnterStatus EnterDisplayMode(Machine& machine, Session& session, ScrollState& state);

// The pixels glyph row r of the prepared line sets, turned when the display is mirrored.
// Every row the display draws goes through here.
PixelRowMask IncomingRowMask(const ScrollState& state, int glyph_row);

// Draws six lines from CurrentLine (glyph rows 1..32, or with FastScroll the odd rows on
// even screen rows only), then CurrentLine := CurrentLine + 5, GlyphRow := 0, forward.
void InitialFill(Machine& machine, Session& session, ScrollState& state);

// CurrentLine moves one line in the scroll direction. Returns true (after a wait of
// RetraceDelay 500) when that line is past either end of the text.
bool AdvanceLine(Machine& machine, Session& session, ScrollState& state);

// Rows a step moves: 1 when DefaultDelay >= 10 without FastScroll, else 2.
int RowStep(std::int16_t default_delay, bool fast_scroll);

// A forward step's moves, for the speed a delay gives (display/speed_rule.h): the wait
// count after them and the bytes they carry over the video bus (each video side of a
// move counts). The reverse moves differ by a few bytes only.
int StepWaitCount(DisplayScreen screen, bool fast_scroll, int row_step, std::int16_t delay);
std::int64_t StepBusBytes(DisplayScreen screen, bool fast_scroll, int row_step);

// Steps 1 to 5 of a scroll step: advance GlyphRow, draw the incoming row, move the
// screen and wait. Returns false when the row step carried GlyphRow out of 0..32 (a
// change of row step in the middle of a line): nothing was drawn or moved, and the
// poll is skipped.
bool DrawAndMove(Machine& machine, Session& session, ScrollState& state);

// Step 7, the line end: when the line is complete in the scroll direction, GlyphRow
// restarts and AdvanceLine runs. Returns true when AdvanceLine reports the end.
bool LineEnd(Machine& machine, Session& session, ScrollState& state);

// The moves of one step with their wait, one function per screen; exposed so that each
// table row can be checked on its own. `delay` is DefaultDelay.
void MoveColour16(Machine& machine, int row_step, int direction, std::int16_t delay);
void MoveColour4(Machine& machine, std::uint16_t scratch_segment, bool fast_scroll, int row_step,
                 int direction, std::int16_t delay);

}  // namespace marquee
