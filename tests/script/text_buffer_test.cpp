/*
 * Checks a buffer of fixed-width lines in which a script's text lies between decorative frame
 * entries. The tests write entries by a 1-based index, open, remove or blank lines, then compare
 * single entries or a copy of the whole buffer taken before and after. The whole copies are what
 * show that an edit inside the text leaves the frame entries untouched.
 */
#include "script/text_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/cp437.h"

namespace marquee {
namespace {

// The buffer counts from 1 and the vector from 0, so entry i lands at position i - 1; the tests
// that index a snapshot subtract one for that.
std::vector<std::string> Snapshot(const TextBuffer& buffer) {
  std::vector<std::string> lines;
  for (int i = 1; i <= kBufferEntries; ++i) lines.push_back(buffer[i].str());
  return lines;
}

// A frame character is one byte in the buffer but three in UTF-8, so converting lets the expected
// rows be written as they look on screen.
std::string Shown(const TextBuffer& buffer, int index) { return cp437::ToUtf8(buffer[index].view()); }

// The 23rd character, W, is dropped. Shorter text is padded with spaces, on assignment too, so
// nothing of the longer old line remains behind "NEW".
TEST(LineText, StoresExactlyTwentyTwoCharacters) {
  EXPECT_EQ(LineText("ABCDEFGHIJKLMNOPQRSTUVW").str(), "ABCDEFGHIJKLMNOPQRSTUV");  // 23 in
  EXPECT_EQ(LineText("HELLO").str(), "HELLO                 ");
  EXPECT_EQ(LineText("").str(), std::string(22, ' '));
  LineText line("OLD TEXT THAT IS LONG!");
  line = "NEW";
  EXPECT_EQ(line.str(), "NEW                   ");
}

// Blank means spaces in all 22 places: a full stop in the last one counts as text, and so does a
// NUL, although it shows no letter.
TEST(LineText, OnlyTwentyTwoBlanksAreBlank) {
  EXPECT_TRUE(LineText("").IsBlank());
  EXPECT_TRUE(LineText(std::string(22, ' ')).IsBlank());
  EXPECT_FALSE(LineText(std::string(21, ' ') + ".").IsBlank());
  EXPECT_FALSE(LineText(std::string(22, static_cast<char>(178))).IsBlank());  // the fill
  EXPECT_FALSE(LineText(std::string(1, '\0')).IsBlank());
}

TEST(TextBuffer, EmptyScriptHasNoNonBlankLine) {
  TextBuffer buffer;
  buffer.WriteFrameLines();  // frame lines are not part of the script
  EXPECT_FALSE(buffer.FirstNonBlank().has_value());
  EXPECT_FALSE(buffer.LastNonBlank().has_value());
  EXPECT_FALSE(buffer.BufferFull());
}

// Removing the empty first line moves everything below up by one: FIRST goes from +2 to +1 and X
// from +4 to +3, with the gap between them kept at +2.
TEST(TextBuffer, BlankLinesInTheMiddleStayPartOfTheScript) {
  TextBuffer buffer;
  buffer[kFirstTextLine + 2] = "FIRST";
  buffer[kFirstTextLine + 4] = "X";
  EXPECT_EQ(buffer.FirstNonBlank(), kFirstTextLine + 2);
  EXPECT_EQ(buffer.LastNonBlank(), kFirstTextLine + 4);
  buffer.RemoveLine(kFirstTextLine);
  EXPECT_EQ(buffer.FirstNonBlank(), kFirstTextLine + 1);
  EXPECT_EQ(buffer[kFirstTextLine + 3].str().substr(0, 1), "X");
  EXPECT_TRUE(buffer.IsBlank(kFirstTextLine + 2));
}

TEST(TextBuffer, FrameLinesAroundTheText) {
  TextBuffer buffer;
  buffer.WriteFrameLines();
  const std::string fill = "▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓";
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(Shown(buffer, i), fill) << i;
  EXPECT_EQ(Shown(buffer, 8), "▓▓╔════════════════╗▓▓");
  EXPECT_EQ(Shown(buffer, 9), "▓▓║    Text Top    ║▓▓");
  EXPECT_EQ(Shown(buffer, 10), "══╩════════════════╩══");
  EXPECT_TRUE(buffer.IsBlank(kFirstTextLine));
  EXPECT_TRUE(buffer.IsBlank(kLastTextLine));
  EXPECT_EQ(Shown(buffer, kMaxTextLines + 11), "══╦════════════════╦══");
  EXPECT_EQ(Shown(buffer, kMaxTextLines + 12), "▓▓║    Text End    ║▓▓");
  EXPECT_EQ(Shown(buffer, kMaxTextLines + 13), "▓▓╚════════════════╝▓▓");
  for (int i = kMaxTextLines + 14; i <= kMaxTextLines + 20; ++i) EXPECT_EQ(Shown(buffer, i), fill) << i;
  for (int i = kMaxTextLines + 21; i <= kBufferEntries; ++i) EXPECT_TRUE(buffer.IsBlank(i)) << i;
}

TEST(TextBuffer, RemoveLastTextLineBlanksItAndLeavesTheEndBoxAlone) {
  TextBuffer buffer;
  buffer.WriteFrameLines();
  buffer[kLastTextLine - 1] = "ABOVE";
  buffer[kLastTextLine] = "LAST";
  auto before = Snapshot(buffer);
  buffer.RemoveLine(kLastTextLine);
  // This position holds entry kLastTextLine, the one with LAST, not the ABOVE line before it.
  before[kLastTextLine - 1] = std::string(22, ' ');
  EXPECT_EQ(Snapshot(buffer), before);
}

TEST(TextBuffer, OpenLastTextLineWhenBlankChangesNothing) {
  TextBuffer buffer;
  buffer.WriteFrameLines();
  buffer[kLastTextLine - 1] = "ABOVE";
  const auto before = Snapshot(buffer);
  buffer.OpenLine(kLastTextLine);
  EXPECT_EQ(Snapshot(buffer), before);
}

TEST(TextBuffer, OpenAndRemoveMoveOnlyTheTextRegion) {
  TextBuffer buffer;
  buffer.WriteFrameLines();
  buffer[kFirstTextLine] = "ONE";
  buffer[kFirstTextLine + 1] = "TWO";
  buffer[kLastTextLine - 1] = "NEAR END";
  auto frame_before = Snapshot(buffer);

  // Opening copies the lines from here down by one, so TWO stands twice and NEAR END reaches the
  // last text line, which makes the buffer full.
  buffer.OpenLine(kFirstTextLine + 1);
  EXPECT_EQ(buffer[kFirstTextLine + 1].str().substr(0, 3), "TWO");  // still there until stored
  EXPECT_EQ(buffer[kFirstTextLine + 2].str().substr(0, 3), "TWO");
  EXPECT_EQ(buffer[kLastTextLine].str().substr(0, 8), "NEAR END");
  EXPECT_TRUE(buffer.BufferFull());

  auto after = Snapshot(buffer);
  for (int i = 1; i < kFirstTextLine; ++i) EXPECT_EQ(after[i - 1], frame_before[i - 1]);
  for (int i = kLastTextLine + 1; i <= kBufferEntries; ++i) EXPECT_EQ(after[i - 1], frame_before[i - 1]);

  // A full buffer opens no line.
  const auto full = Snapshot(buffer);
  // Another shift would push NEAR END out of the text region, so the call must leave every entry
  // as it was.
  buffer.OpenLine(kFirstTextLine);
  EXPECT_EQ(Snapshot(buffer), full);

  // Two removals take out both copies of TWO. NEAR END rises two lines, from the last to the last
  // but two, and blanks follow it.
  buffer.RemoveLine(kFirstTextLine + 1);
  buffer.RemoveLine(kFirstTextLine + 1);
  EXPECT_EQ(buffer[kFirstTextLine].str().substr(0, 3), "ONE");
  EXPECT_TRUE(buffer.IsBlank(kFirstTextLine + 1));
  EXPECT_EQ(buffer[kLastTextLine - 2].str().substr(0, 8), "NEAR END");
  EXPECT_TRUE(buffer.IsBlank(kLastTextLine));
}

TEST(TextBuffer, IndicesOutsideTheTextRegionAreRefused) {
  TextBuffer buffer;
  buffer.WriteFrameLines();
  buffer[kFirstTextLine] = "TEXT";
  const auto before = Snapshot(buffer);
  // 0 and kBufferEntries + 1 name no entry at all; the others are real entries outside the text,
  // next to its edges and at the buffer's ends.
  for (int index : {0, 1, kFirstTextLine - 1, kLastTextLine + 1, kBufferEntries, kBufferEntries + 1}) {
    buffer.RemoveLine(index);
    buffer.OpenLine(index);
  }
  EXPECT_EQ(Snapshot(buffer), before);
}

TEST(TextBuffer, BlankClampsItsRange) {
  TextBuffer buffer;
  buffer.WriteFrameLines();
  buffer[kFirstTextLine] = "TEXT";
  // The start of -5 is cut to entry 1. Unlike opening and removing, blanking reaches the frame
  // entries as well.
  buffer.Blank(-5, kMaxTextLines + 21);
  for (int i = 1; i <= kBufferEntries; ++i) EXPECT_TRUE(buffer.IsBlank(i)) << i;
  buffer.Blank(kBufferEntries - 1, kBufferEntries + 100);  // must not write past the end
}

}  // namespace
}  // namespace marquee
