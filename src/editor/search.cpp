// Alt+F: the search box over the editor. The pattern is typed into a small box, kept
// for the whole run, and looked for line by line without regard to the case of a-z,
// starting with the line after the current one and wrapping round to the first text
// line. Each line is tested joined with the line after it, so a match may run on from
// one line into the next.
#include "editor/search.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "screen/cursor.h"
#include "screen/device_services.h"
#include "screen/text_writer.h"

namespace marquee {

namespace {

constexpr std::size_t kMaxSearchText = 22;
constexpr int kLineLength = static_cast<int>(LineText::kLength);

constexpr std::int16_t kPage0 = 0;
constexpr bool kNoWait = true;
constexpr std::int16_t kTextRow = 7;
constexpr std::int16_t kTextColumn = 24;
constexpr std::int16_t kTextAttr = 11;
constexpr std::int16_t kBlockAttr = 143;  // blinking white block
const std::string kBlock(1, '\xDB');

void DrawBox(Machine& machine) {
  const std::string bar(34, '\xCD');
  const std::string rule(34, '\xC4');
  const std::string blanks(34, ' ');
  FastPrint(machine, "\xC9" + bar + "\xBB", 4, 22, 15, kPage0, kNoWait);
  FastPrint(machine, "\xBA" + blanks + "\xBA", 5, 22, 15, kPage0, kNoWait);
  FastPrint(machine, "\xC7" + rule + "\xB6", 6, 22, 15, kPage0, kNoWait);
  FastPrint(machine, "\xBA" + blanks + "\xBA", 7, 22, 15, kPage0, kNoWait);
  FastPrint(machine, "\xC8" + bar + "\xBC", 8, 22, 15, kPage0, kNoWait);
  FastPrint(machine, "Enter The Text To Search For", 5, 26, 14, kPage0, kNoWait);
}

// The pattern and the block cursor after it; `tail` wipes a removed character.
void DrawSearchText(Machine& machine, const std::string& text, std::string_view tail) {
  FastPrint(machine, text, kTextRow, kTextColumn, kTextAttr, kPage0, kNoWait);
  FastPrint(machine, tail, kTextRow, static_cast<std::int16_t>(kTextColumn + text.size()), kBlockAttr,
            kPage0, kNoWait);
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// Waits for the next key, as the editor reads keys: polled without waiting.
std::string NextKey(Machine& machine) {
  for (;;) {
    std::string key = ReadKeyText(machine);
    if (!key.empty()) return key;
  }
}

struct Match {
  int line;
  int column;
};

// Line i joined with line i + 1: 1-based position of the first occurrence, if any.
std::optional<int> FindInJoined(const TextBuffer& buffer, int i, const std::string& pattern) {
  const std::string joined = Upper(buffer[i].str() + buffer[i + 1].str());
  const auto k = joined.find(pattern);
  if (k == std::string::npos) return std::nullopt;
  return static_cast<int>(k) + 1;
}

std::optional<Match> TestLine(const TextBuffer& buffer, int i, const std::string& pattern) {
  const auto k = FindInJoined(buffer, i, pattern);
  if (!k) return std::nullopt;
  if (*k <= kLineLength) return Match{i, *k};
  // The match begins in the line below. Below the last text line lies only the frame,
  // which is not text: such a match leaves the cursor on the last text line, just past
  // its end.
  if (i >= kLastTextLine) return Match{kLastTextLine, kLineLength + 1};
  return Match{i + 1, *k - kLineLength};
}

std::optional<Match> FindFrom(const TextBuffer& buffer, int current_line, const std::string& pattern) {
  if (pattern.empty()) return std::nullopt;
  current_line = std::clamp(current_line, kFirstTextLine, kLastTextLine);
  for (int i = current_line + 1; i <= kLastTextLine; ++i) {
    if (auto m = TestLine(buffer, i, pattern)) return m;
  }
  for (int i = kFirstTextLine; i <= current_line; ++i) {
    if (auto m = TestLine(buffer, i, pattern)) return m;
  }
  return std::nullopt;
}

void Search(Machine& machine, Session& session) {
  EditorState& editor = session.editor;
  const auto match = FindFrom(session.buffer, editor.CurrentLine, Upper(session.SearchText));
  if (!match) {
    machine.speaker.Beep();
    return;
  }
  editor.CurrentLine = static_cast<std::int16_t>(match->line);
  editor.CurrentColumn = static_cast<std::int16_t>(match->column);
  editor.JustifyCycle = 1;
}

}  // namespace

Next TextSearch(Machine& machine, Session& session) {
  std::string& text = session.SearchText;
  // A pattern that could only come from outside the box is cut to what the box allows.
  if (text.size() > kMaxSearchText) text.resize(kMaxSearchText);
  HideTextCursor(machine);
  DrawBox(machine);
  DrawSearchText(machine, text, kBlock);
  const std::string before = text;

  for (;;) {
    const std::string key = NextKey(machine);
    if (key == "\x1b") {
      text = before;
      return Next::RefreshEditor;
    }
    if (key == "\r") {
      Search(machine, session);
      return Next::RefreshEditor;
    }
    if (key == "\b") {
      if (text.empty()) continue;
      text.pop_back();
      DrawSearchText(machine, text, kBlock + " ");
      continue;
    }
    if (key.size() == 1 && key[0] >= ' ' && key[0] <= '~') {
      text += key;
      if (text.size() > kMaxSearchText) {
        text.resize(kMaxSearchText);
        continue;
      }
      DrawSearchText(machine, text, kBlock);
    }
    // Control characters, extended keys and codes above 126 do nothing.
  }
}

}  // namespace marquee
