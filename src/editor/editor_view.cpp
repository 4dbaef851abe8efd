#include "editor/editor_view.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "machine/cp437.h"
#include "screen/cursor.h"
#include "screen/text_writer.h"

#ifndef MARQUEE_VERSION
#define MARQUEE_VERSION "1.0.0"
#endif

namespace marquee {

namespace {

constexpr std::int16_t kHiddenPage = 1;
constexpr bool kNoWait = true;
constexpr std::int16_t kWindowText = 15;
constexpr std::int16_t kField = 30;       // yellow on blue
constexpr std::int16_t kCurrentLine = 31;  // white on blue

// One fixed text, drawn on each row from first_row to last_row. Texts are written here
// as they show on screen and turned into code page 437 when drawn.
struct ScreenText {
  std::int16_t first_row;
  std::int16_t last_row;
  std::int16_t col;
  std::int16_t attr;
  std::string_view text;
};

// The frame of the key guide and the window, drawn first.
constexpr auto kFrame = std::to_array<ScreenText>({
    {2, 2, 1, 15, "────────────────────┐"},
    {3, 24, 21, 15, "│"},
    {24, 24, 1, 15, "────────────────────┘"},
    {4, 4, 21, 15, "┤"},
    {3, 3, 1, 14, " Valid Editor Keys:"},
    {4, 4, 1, 15, "────────────────────"},
    {5, 5, 1, 11, "↑, ↓, Pg Up, Pg Dn,"},
    {3, 23, 58, 15, "│"},
    {3, 23, 22, 7, "║                                  ║"},
});
static_assert(kFrame.size() == 9);

// The key guide, in drawing order: later records overwrite earlier ones (on row 5 the
// plus and minus of the speed keys stay visible between the two descriptions).
constexpr auto kKeyGuide = std::to_array<ScreenText>({
    {5, 5, 2, 15, ","},
    {5, 5, 5, 15, ","},
    {5, 5, 12, 15, ","},
    {5, 5, 19, 15, ","},
    {6, 6, 1, 11, "Ins, Del, Backspace,"},
    {6, 6, 4, 15, ","},
    {6, 6, 9, 15, ","},
    {6, 6, 20, 15, ","},
    {7, 7, 1, 11, "Home, End, & Escape."},
    {7, 7, 5, 15, ","},
    {7, 7, 10, 15, ", &"},
    {7, 7, 20, 15, "."},
    {9, 9, 1, 11, "Ctrl+Home"},
    {9, 9, 10, 15, "-Text Start"},
    {10, 10, 2, 11, "Ctrl+End"},
    {10, 10, 10, 15, "-Text End"},
    {11, 11, 2, 11, "   Alt+F"},
    {11, 11, 10, 15, "-Find Text"},
    {12, 12, 2, 11, "   Alt+D"},
    {12, 12, 10, 15, "-Erase Line"},
    {13, 13, 2, 11, "   Alt+I"},
    {13, 13, 10, 15, "-Insrt Line"},
    {14, 14, 2, 11, "   Alt+J"},
    {14, 14, 10, 15, "-Justify"},
    {16, 16, 1, 11, "F2"},
    {16, 16, 3, 15, "-Begin Display At"},
    {17, 17, 3, 15, " Current Line"},
    {18, 18, 1, 11, "F3"},
    {18, 18, 3, 15, "-Begin Display At"},
    {19, 19, 3, 15, " First Line"},
    {21, 21, 2, 11, "   F5"},
    {21, 21, 7, 15, "-Load File"},
    {22, 22, 2, 11, "  F10"},
    {22, 22, 7, 15, "-Save File"},
    {23, 23, 2, 11, "Alt+C"},
    {23, 23, 7, 15, "-Configure"},
    {2, 2, 58, 15, "┌──────────────────────"},
    {24, 24, 58, 15, "└──────────────────────"},
    {3, 3, 60, 14, " Use During Display:"},
    {4, 4, 58, 15, "├──────────────────────"},
    {5, 5, 64, 11, "+        -"},
    {5, 5, 65, 15, "-Faster"},
    {5, 5, 74, 15, "-Slower"},
    {6, 6, 61, 11, "Home"},
    {6, 6, 65, 15, "-Maximum Speed"},
    {7, 7, 61, 11, " End"},
    {7, 7, 65, 15, "-Minimum Speed"},
    {8, 8, 60, 11, "Space"},
    {8, 8, 65, 15, "-Pause"},
    {9, 9, 59, 11, "Bckspc"},
    {9, 9, 65, 15, "-Reverse Scroll"},
    {10, 10, 62, 11, "Esc"},
    {10, 10, 65, 15, "-Exit To Editor"},
    {11, 11, 58, 15, "├──────────────────────"},
    {12, 12, 60, 14, "These Mouse Buttons"},
    {13, 13, 60, 14, "Work During Display:"},
    {14, 14, 58, 15, "├──────────────────────"},
    {15, 15, 60, 11, " Left"},
    {15, 15, 65, 15, "-Decrease Speed"},
    {16, 16, 60, 11, "Right"},
    {16, 16, 65, 15, "-Increase Speed"},
    {17, 17, 60, 11, " Both"},
    {17, 17, 65, 15, "-Pause Display"},
    {18, 18, 58, 15, "├──────────────────────"},
    {19, 19, 59, 14, "Inside The Editor, Use"},
    {20, 20, 59, 14, "These Mouse Buttons:"},
    {21, 21, 58, 15, "├──────────────────────"},
    {22, 22, 59, 11, " Left"},
    {22, 22, 64, 15, "-Begin At Current"},
    {23, 23, 59, 11, "Right"},
    {23, 23, 64, 15, "-Begin At First"},
    {2, 2, 22, 7, "╔══════════════════════════════════╗"},
    {24, 24, 22, 7, "╚══════════════════════════════════╝"},
});
static_assert(kKeyGuide.size() == 73);

void Print(Machine& machine, std::string_view cp437_text, std::int16_t row, std::int16_t col,
           std::int16_t attr) {
  FastPrint(machine, cp437_text, row, col, attr, kHiddenPage, kNoWait);
}

template <std::size_t N>
void DrawTexts(Machine& machine, const std::array<ScreenText, N>& texts) {
  for (const ScreenText& t : texts) {
    const std::string text = cp437::FromUtf8(t.text);
    for (std::int16_t row = t.first_row; row <= t.last_row; ++row) {
      Print(machine, text, row, t.col, t.attr);
    }
  }
}

std::string Digits(int value, int width) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
  return buffer;
}

}  // namespace

std::string FileNameField(std::string_view file_name) {
  if (file_name.size() <= kFileNameColumns) return std::string(file_name);
  std::string field(1, static_cast<char>(174));  // «
  field += file_name.substr(file_name.size() - (kFileNameColumns - 1));
  return field;
}

std::string NoticeField() {
  constexpr std::size_t kWidth = 39;
  const std::string left = " F1-Help  Esc-Exit";
  const std::string right = std::string("Version ") + MARQUEE_VERSION + " ";
  std::string field = left;
  if (left.size() + right.size() <= kWidth) {
    field += std::string(kWidth - left.size() - right.size(), ' ') + right;
  }
  field.resize(kWidth, ' ');
  return field;
}

void DrawEditorFrame(Machine& machine, Session& session) {
  machine.video.SetMode(mode::kColorText);
  machine.video.ClearScreen();
  EditorState& editor = session.editor;
  if (editor.FileName.empty()) editor.FileName = "UNTITLED.TXT";

  Print(machine, "    ScrollMarquee! Editor Screen          ", 1, 1, 30);
  if (editor.Notice.empty()) {
    Print(machine, NoticeField(), 1, 42, 31);
  } else {
    std::string notice = editor.Notice;
    notice.resize(39, ' ');
    Print(machine, notice, 1, 42, 31);
    editor.Notice.clear();
  }
  Print(machine, " Mouse Present:            ", 25, 1, 31);
  Print(machine, session.startup.MousePresent != 0 ? "Yes" : "No ", 25, 17, kField);
  Print(machine, "  Pos:      Line:         ", 25, 28, 31);
  Print(machine, "    Filename:              ", 25, 54, 31);
  Print(machine, FileNameField(editor.FileName), 25, 68, kField);
  DrawTexts(machine, kFrame);
  DrawTexts(machine, kKeyGuide);

  machine.video.CopyTextPage(kHiddenPage, 0);
  ShowTextCursor(machine, 13, 24, editor.Shape.first, editor.Shape.last);
  session.buffer.WriteFrameLines();
}

void DrawEditorWindow(Machine& machine, Session& session) {
  EditorState& editor = session.editor;
  // The window reads ten entries either side of the current line; keeping the line and
  // column in their ranges keeps every read inside the buffer.
  editor.CurrentLine = static_cast<std::int16_t>(
      std::clamp<int>(editor.CurrentLine, kFirstTextLine, kLastTextLine));
  editor.CurrentColumn = static_cast<std::int16_t>(std::clamp<int>(editor.CurrentColumn, 1, 23));
  const int line = editor.CurrentLine;

  Print(machine, Digits(editor.CurrentColumn, 2), 25, 35, kField);
  Print(machine, Digits(line - 10, 4), 25, 46, kField);
  for (int k = 1; k <= 10; ++k) {
    Print(machine, session.buffer[line - k].view(), static_cast<std::int16_t>(13 - k), 29, kWindowText);
    Print(machine, session.buffer[line + k].view(), static_cast<std::int16_t>(13 + k), 29, kWindowText);
  }
  Print(machine, " " + session.buffer[line].str() + " ", 13, 28, kCurrentLine);

  machine.video.CopyTextPage(kHiddenPage, 0);
  ShowTextCursor(machine, 13, editor.CurrentColumn + 28, editor.Shape.first, editor.Shape.last);
}

}  // namespace marquee
