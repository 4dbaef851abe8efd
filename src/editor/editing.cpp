// The editing operations. The script is a column of fixed 22-character lines, so
// nothing here reflows a paragraph: a wrap happens only where typing runs off the end
// of a line, and a join moves a fixed count of characters between two lines.
#include "editor/editing.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "editor/cursor_shape.h"
#include "screen/device_services.h"
#include "screen/scan_codes.h"

namespace marquee {

namespace {

constexpr int kLineLength = static_cast<int>(LineText::kLength);  // 22
constexpr int kPastLineEnd = kLineLength + 1;                     // column 23
constexpr int kPageLines = 21;
constexpr char kBlank = ' ';

// --- Shared line helpers (positions count from 1) -------------------------------------

// The first n characters of a line (n may be 0).
std::string Head(const LineText& line, int n) {
  return std::string(line.view().substr(0, static_cast<std::size_t>(std::clamp(n, 0, kLineLength))));
}

// The characters from `position` on (empty past the end).
std::string TailFrom(const LineText& line, int position) {
  if (position > kLineLength) return {};
  return std::string(line.view().substr(static_cast<std::size_t>(std::max(position, 1) - 1)));
}

// Position of the first / last non-blank character, 0 for a blank line.
int FirstTextPosition(const LineText& line) {
  const auto p = line.view().find_first_not_of(kBlank);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}
int LastTextPosition(const LineText& line) {
  const auto p = line.view().find_last_not_of(kBlank);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

bool BlankFrom(const LineText& line, int position) {
  return position > kLineLength || TailFrom(line, position).find_first_not_of(kBlank) == std::string::npos;
}

// Removes the character at `position`; the rest moves one to the left and position 22
// becomes a blank.
void RemoveCharacterAt(LineText& line, int position) {
  line = Head(line, position - 1) + TailFrom(line, position + 1);
}

// The line without its leading and trailing blanks.
std::string Trimmed(const LineText& line) {
  const int first = FirstTextPosition(line);
  if (first == 0) return {};
  return std::string(line.view().substr(static_cast<std::size_t>(first - 1),
                                        static_cast<std::size_t>(LastTextPosition(line) - first + 1)));
}

// --- The cursor -----------------------------------------------------------------------

// The editor state as the operations use it. The cursor is brought within the text
// lines and columns 1 to 23 before anything is touched, so that no operation can reach
// outside the text region whatever the state was left in.
struct Cursor {
  explicit Cursor(Session& session)
      : buffer(session.buffer), editor(session.editor), line(editor.CurrentLine), column(editor.CurrentColumn) {
    line = static_cast<std::int16_t>(std::clamp<int>(line, kFirstTextLine, kLastTextLine));
    column = static_cast<std::int16_t>(std::clamp<int>(column, 1, kPastLineEnd));
  }

  LineText& Current() { return buffer[line]; }
  void SetLine(int l) { line = static_cast<std::int16_t>(std::clamp(l, kFirstTextLine, kLastTextLine)); }
  void SetColumn(int c) { column = static_cast<std::int16_t>(std::clamp(c, 1, kPastLineEnd)); }
  void ResetJustify() { editor.JustifyCycle = 1; }
  // A new line can open below the current one: the buffer has room, and there is a
  // text line below to open.
  bool CanOpenBelow() const { return !buffer.BufferFull() && line < kLastTextLine; }

  TextBuffer& buffer;
  EditorState& editor;
  std::int16_t& line;
  std::int16_t& column;
};

// After a join the lower line may be left empty; it is removed, and what was typed
// ahead meanwhile is thrown away, as before every handed-on key.
void RemoveIfBlank(Machine& machine, Cursor& cur, int index) {
  if (!cur.buffer.IsBlank(index)) return;
  cur.buffer.RemoveLine(index);
  DiscardTypeAhead(machine);
}

// --- Typing ---------------------------------------------------------------------------

EditResult TypeOver(Cursor& cur, char ch) {
  const int c = cur.column;
  if (c <= kLineLength - 1) {
    cur.Current().Set(c, ch);
    cur.SetColumn(c + 1);
    return EditResult::Refresh;
  }
  // At the end of the line the character takes position 22 and the cursor goes on to
  // the start of the next line; on the last line there is no next line to go to.
  cur.ResetJustify();
  if (cur.line >= kLastTextLine) {
    cur.SetColumn(kLineLength);
    return EditResult::Refresh;
  }
  cur.Current().Set(kLineLength, ch);
  cur.SetLine(cur.line + 1);
  cur.SetColumn(1);
  return EditResult::Refresh;
}

// The wrap after a character typed at column 22 or 23 in insert mode. `work` is the
// line with the character in it (23 characters when typed at column 23).
void WrapAfterInsert(Cursor& cur, const std::string& work, char ch) {
  cur.ResetJustify();
  const int line = cur.line;
  if (ch == kBlank) {
    // A blank at the end: a fresh empty line below, or, with no room, the cursor just
    // past the end of this one.
    if (cur.CanOpenBelow()) {
      cur.buffer.OpenLine(line + 1);
      cur.buffer[line + 1] = LineText{};
      cur.SetLine(line + 1);
      cur.SetColumn(1);
    } else {
      cur.SetColumn(kPastLineEnd);
    }
    return;
  }
  if (!cur.CanOpenBelow()) {
    // No line can open: no text moves, the cursor goes on to the next line if any.
    cur.SetColumn(1);
    cur.SetLine(line + 1);
    return;
  }
  const auto last_blank = work.find_last_of(kBlank);
  cur.buffer.OpenLine(line + 1);
  if (last_blank == std::string::npos) {
    // One word fills the line: it stays broken at the line end.
    cur.buffer[line + 1] = LineText{};
    cur.SetColumn(1);
  } else {
    // The last word, which ends with the typed character, moves down whole.
    const int p = static_cast<int>(last_blank) + 1;
    cur.buffer[line + 1] = std::string_view(work).substr(static_cast<std::size_t>(p));
    cur.buffer[line] = std::string_view(work).substr(0, static_cast<std::size_t>(p));
    cur.SetColumn(static_cast<int>(work.size()) - p + 1);
  }
  cur.SetLine(line + 1);
}

EditResult TypeInsert(Cursor& cur, char ch) {
  LineText& text = cur.Current();
  if (text.At(kLineLength) != kBlank) return EditResult::Refresh;  // the line is full
  const int c = cur.column;
  // At column 23 the character goes after the line (23 characters); otherwise the
  // blank at position 22 falls off the end.
  std::string work = Head(text, c - 1) + ch + TailFrom(text, c);
  if (c <= kLineLength) work.resize(static_cast<std::size_t>(kLineLength));
  text = work;
  cur.SetColumn(c + 1);
  if (c >= kLineLength) WrapAfterInsert(cur, work, ch);
  return EditResult::Refresh;
}

// Splits the line at the cursor for Enter in insert mode; the cursor has already moved
// to the line below.
void SplitLineAbove(Cursor& cur, int split_column) {
  const int line = cur.line;
  cur.buffer.OpenLine(line);
  cur.buffer[line] = TailFrom(cur.buffer[line - 1], split_column);
  cur.buffer[line - 1] = Head(cur.buffer[line - 1], split_column - 1);
  cur.SetColumn(1);
}

// Backspace at column 1: the start of this line fills the room at the end of the line
// above.
EditResult JoinWithLineAbove(Machine& machine, Cursor& cur) {
  cur.ResetJustify();
  if (cur.line <= kFirstTextLine) {
    cur.SetColumn(1);
    return EditResult::KeyLoop;
  }
  cur.SetLine(cur.line - 1);
  const int upper = cur.line;
  LineText& above = cur.buffer[upper];
  if (above.IsBlank()) {
    cur.SetColumn(1);
    return EditResult::HandOnAltD;
  }
  const int p = LastTextPosition(above);
  const int room = kLineLength - p;
  LineText& below = cur.buffer[upper + 1];
  above = Head(above, p) + Head(below, room);
  below = TailFrom(below, room + 1);
  cur.SetColumn(p + 1);
  RemoveIfBlank(machine, cur, upper + 1);
  return EditResult::Refresh;
}

// Del where the rest of the line is blank: the start of the line below fills the room
// from the cursor to the end of this line.
EditResult JoinLineBelow(Machine& machine, Cursor& cur) {
  const int line = cur.line;
  if (line >= kLastTextLine) return EditResult::Refresh;
  const int c = cur.column;
  LineText& text = cur.buffer[line];
  LineText& below = cur.buffer[line + 1];
  text = Head(text, c - 1) + Head(below, kPastLineEnd - c);
  below = TailFrom(below, kPastLineEnd + 1 - c);
  RemoveIfBlank(machine, cur, line + 1);
  return EditResult::Refresh;
}

}  // namespace

EditResult TypeCharacter(Machine&, Session& session, std::uint8_t ch) {
  Cursor cur(session);
  const char c = static_cast<char>(ch);
  return session.editor.TypeoverMode ? TypeOver(cur, c) : TypeInsert(cur, c);
}

EditResult PressEnter(Machine&, Session& session) {
  Cursor cur(session);
  cur.ResetJustify();
  if (cur.line >= kLastTextLine) return EditResult::KeyLoop;
  cur.SetLine(cur.line + 1);
  // The split (or the move to the start of the line) is Alt+I's, marked as from Enter.
  return EditResult::HandOnAltIFromEnter;
}

EditResult InsertLine(Machine&, Session& session, bool from_enter) {
  Cursor cur(session);
  if (from_enter) {
    // The cursor is already on the line below the one Enter was pressed on.
    if (session.editor.TypeoverMode) {
      cur.SetColumn(1);
    } else if (!cur.buffer.BufferFull() && cur.line > kFirstTextLine) {
      SplitLineAbove(cur, cur.column);
    }
    return EditResult::Refresh;
  }
  if (cur.buffer.BufferFull()) return EditResult::KeyLoop;
  cur.buffer.OpenLine(cur.line);
  cur.Current() = LineText{};
  return EditResult::Refresh;
}

EditResult PressBackspace(Machine& machine, Session& session) {
  Cursor cur(session);
  const int c = cur.column;
  if (c == 1) return JoinWithLineAbove(machine, cur);
  // At column 23 this removes the 22nd character.
  RemoveCharacterAt(cur.Current(), c - 1);
  cur.SetColumn(c - 1);
  return EditResult::Refresh;
}

EditResult PressDel(Machine& machine, Session& session) {
  Cursor cur(session);
  const int c = cur.column;
  LineText& text = cur.Current();
  if (c == 1 && text.IsBlank()) return EditResult::HandOnAltD;
  if (!BlankFrom(text, c)) {
    RemoveCharacterAt(text, c);
    return EditResult::Refresh;
  }
  return JoinLineBelow(machine, cur);
}

EditResult EraseLine(Machine&, Session& session) {
  Cursor cur(session);
  cur.buffer.RemoveLine(cur.line);
  return EditResult::Refresh;
}

EditResult JustifyLine(Machine&, Session& session) {
  Cursor cur(session);
  int cycle = session.editor.JustifyCycle + 1;
  if (cycle < 1 || cycle > 3) cycle = 1;
  session.editor.JustifyCycle = static_cast<std::int16_t>(cycle);
  const std::string text = Trimmed(cur.Current());
  const int k = static_cast<int>(text.size());
  const int room = kLineLength - k;
  switch (cycle) {
    case 1:  // left
      cur.Current() = text;
      cur.SetColumn(k + 1);
      break;
    case 2: {  // centre; an odd blank goes to the right
      const int pad = room / 2;
      cur.Current() = std::string(static_cast<std::size_t>(pad), kBlank) + text;
      cur.SetColumn(k + pad + 1);
      break;
    }
    default:  // right
      cur.Current() = std::string(static_cast<std::size_t>(room), kBlank) + text;
      cur.SetColumn(kPastLineEnd);
      break;
  }
  return EditResult::Refresh;
}

EditResult MoveCursor(Machine&, Session& session, std::uint8_t key) {
  Cursor cur(session);
  const int l = cur.line;
  const int c = cur.column;
  switch (key) {
    case scan::kHome: {
      const int first = FirstTextPosition(cur.Current());
      cur.SetColumn(first == 0 ? 1 : first);
      break;
    }
    case scan::kEnd: {
      const int last = LastTextPosition(cur.Current());
      cur.SetColumn(last == 0 ? kPastLineEnd : last + 1);
      break;
    }
    case scan::kCtrlHome:
      if (const auto first = cur.buffer.FirstNonBlank()) {
        cur.SetLine(*first);
        cur.ResetJustify();
      } else {
        cur.SetLine(kFirstTextLine);
      }
      break;
    case scan::kCtrlEnd:
      if (const auto last = cur.buffer.LastNonBlank()) {
        cur.SetLine(*last);
        cur.ResetJustify();
      } else {
        cur.SetLine(kLastTextLine);
      }
      break;
    case scan::kLeft: cur.SetColumn(c - 1); break;
    case scan::kRight: cur.SetColumn(c + 1); break;
    case scan::kUp: cur.SetLine(l - 1); cur.ResetJustify(); break;
    case scan::kDown: cur.SetLine(l + 1); cur.ResetJustify(); break;
    case scan::kPgUp: cur.SetLine(l - kPageLines); cur.ResetJustify(); break;
    case scan::kPgDn: cur.SetLine(l + kPageLines); cur.ResetJustify(); break;
    default: return EditResult::KeyLoop;
  }
  return EditResult::Refresh;
}

EditResult ToggleTypeover(Machine&, Session& session) {
  EditorState& editor = session.editor;
  editor.TypeoverMode = editor.TypeoverMode ? 0 : 1;
  editor.Shape = CursorShapeFor(session.startup.VideoClass, editor.TypeoverMode);
  return EditResult::Refresh;
}

}  // namespace marquee
