/*
 * Runs TextConverter over byte strings and ConvertFileToStream over files, and compares the lines
 * that come out. The converter hands lines with their indexes to a Recorder and reports its steps
 * to a ScriptedProgress, which can also answer that Esc was pressed. Both keep what they were
 * given for the test to look at afterwards. Input goes in through Feed, in one or more pieces, and
 * Finish is called once at the end.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "temp_dir.h"
#include "files/text_conversion.h"

namespace marquee {
namespace {

// Records every stored line, so that the tests also see what was never stored.
class Recorder : public ConvertedLines {
 public:
  void Store(std::int64_t index, std::string_view text) override {
    // The assignment below would silently replace an earlier text, so a second store of the same
    // index has to be caught here.
    EXPECT_FALSE(lines.count(index)) << "line " << index << " stored twice";
    EXPECT_LE(text.size(), 22u);
    lines[index] = std::string(text);
  }
  // Lines 11..last as "a|b|c", lines never stored shown as blank.
  std::string Text() const {
    // rbegin() of an empty map must not be dereferenced in the loop's condition.
    if (lines.empty()) return {};
    std::string out;
    for (std::int64_t i = kFirstTextLine; i <= lines.rbegin()->first; ++i) {
      if (i > kFirstTextLine) out += '|';
      const auto it = lines.find(i);
      if (it != lines.end()) out += it->second;
    }
    return out;
  }
  std::map<std::int64_t, std::string> lines;
};

class ScriptedProgress : public ConversionProgress {
 public:
  void ShowCounter(std::int64_t value) override { events += "c" + std::to_string(value) + " "; }
  void ShowSpinner(int position) override { events += "s" + std::to_string(position) + " "; }
  // Calls are counted as bytes, from 1. With esc_at_byte at -1 the count never matches, so Esc is
  // not pressed.
  bool EscPressed() override { return ++bytes == esc_at_byte; }
  std::string events;
  int bytes = 0;
  int esc_at_byte = -1;
};

std::string Convert(std::string_view input, std::int64_t last_line = kLastTextLine,
                    ConversionProgress* progress = nullptr) {
  Recorder out;
  TextConverter converter(out, last_line, progress);
  converter.Feed(input);
  converter.Finish();
  return out.Text();
}

TEST(TextConversion, ReflowsParagraphsIntoTwentyTwoCharacterLines) {
  struct Case {
    const char* what;
    std::string input;
    std::string lines;
  };
  // A line end turns into a space, and a second one straight after it starts a paragraph two lines
  // further on. That is why "Hello world " keeps a blank at its end. In the case of 21 letters and
  // two spaces, the first space is character 22 and the second opens the next line, where it stays
  // because no break follows.
  const Case cases[] = {
      {"paragraph break", "Hello world\r\n\r\nNext", "Hello world ||Next"},
      {"word longer than a line", std::string(30, 'w'), std::string(22, 'w') + "|" + std::string(8, 'w')},
      {"tabs and other control characters dropped", "a\tb" "c\x7F\x01z", "abcz"},
      {"code page 437 letters kept", "caf\x82 na\x8Bve", "caf\x82 na\x8Bve"},
      {"break at the last space",
       "The quick brown fox jumps over the lazy dog", "The quick brown fox |jumps over the lazy |dog"},
      {"single line end is a space", "one\r\ntwo", "one two"},
      {"a lone LF ends a line as CR LF does", "one\ntwo", "one two"},
      {"lone LFs make paragraphs as CR LF does", "Hello world\n\nNext", "Hello world ||Next"},
      {"mixed line ends", "a\r\n\nb\n\r\nc", "a ||b ||c"},
      {"a lone CR is a space", "a\rb", "a b"},
      {"further blank lines add two each", "a\r\n\r\n\r\nb", "a ||||b"},
      {"a break trims leading spaces, the last line keeps them",
       std::string(21, 'a') + "  abc", std::string(21, 'a') + " | abc"},
      {"paragraph trims leading spaces", "   indented\r\n\r\nx", "indented ||x"},
      {"empty input stores an empty first line", "", ""},
      {"exactly 22 letters then more", std::string(22, 'x') + "y", std::string(22, 'x') + "|y"},
  };
  for (const Case& c : cases) EXPECT_EQ(Convert(c.input), c.lines) << c.what;
}

TEST(TextConversion, SpinnerMovesWithEveryByteAndTheCounterFollows) {
  ScriptedProgress progress;
  Convert("abcdefghi", kLastTextLine, &progress);
  // The spinner runs from 1 to 4 and the counter is shown after each 4, so nine bytes give two
  // full turns and one more step.
  EXPECT_EQ(progress.events, "s1 s2 s3 s4 c1 s1 s2 s3 s4 c1 s1 ");
  ScriptedProgress words;
  Convert(std::string(22, 'x') + "y", kLastTextLine, &words);  // step 8 shows the counter too
  // Byte 21 puts the spinner at 1 (21 = 5 * 4 + 1). The c2 before the s2 of byte 22 is therefore
  // the counter moving on to the second line, not the regular showing after s4.
  EXPECT_NE(words.events.find("s1 c2 s2 s3"), std::string::npos) << words.events;
}

TEST(TextConversion, EscKeepsEverythingConvertedSoFarIncludingTheUnfinishedLine) {
  ScriptedProgress progress;
  progress.esc_at_byte = 8;
  // The byte at which Esc is seen is still converted: "Hello wo" is eight characters.
  EXPECT_EQ(Convert("Hello world, more text follows", kLastTextLine, &progress), "Hello wo");
  ScriptedProgress later;
  // Of these 30 bytes, 20 go to the first line, "The quick brown fox ", and 10 are left as the
  // unfinished second one.
  later.esc_at_byte = 30;
  EXPECT_EQ(Convert("The quick brown fox jumps over the lazy dog", kLastTextLine, &later),
            "The quick brown fox |jumps over");
}

TEST(TextConversion, StopsWhenTheLastLineIsFilledAndStoresNothingAfterIt) {
  Recorder small;
  TextConverter converter(small, 12, nullptr);
  EXPECT_FALSE(converter.Feed(std::string(22, 'a') + std::string(22, 'b') + "ccc"));
  converter.Finish();
  EXPECT_EQ(small.Text(), std::string(22, 'a') + "|" + std::string(22, 'b'));

  // The real buffer: paragraphs of one word take two lines each.
  std::string big;
  for (int i = 0; i < 6000; ++i) big += "w" + std::to_string(i) + "\r\n\r\n";
  Recorder out;
  TextConverter full(out, kLastTextLine, nullptr);
  EXPECT_FALSE(full.Feed(big));
  full.Finish();
  ASSERT_FALSE(out.lines.empty());
  EXPECT_LE(out.lines.rbegin()->first, kLastTextLine);
  EXPECT_EQ(out.lines.rbegin()->first, kLastTextLine);  // paragraphs on every other line
  EXPECT_EQ(out.lines.at(kLastTextLine), "w4999 ");
}

TEST(TextConversion, BytesMayArriveInAnyChunks) {
  const std::string input = "Hello world\r\n\r\nThe quick brown fox jumps over the lazy dog\r\nand on";
  const std::string whole = Convert(input);
  // The cuts include both ends, where one piece is empty, and the places between a CR and its LF
  // and between two line ends.
  for (std::size_t cut = 0; cut <= input.size(); ++cut) {
    Recorder out;
    TextConverter converter(out, kLastTextLine, nullptr);
    converter.Feed(std::string_view(input).substr(0, cut));
    converter.Feed(std::string_view(input).substr(cut));
    converter.Finish();
    EXPECT_EQ(out.Text(), whole) << cut;
  }
}

TEST(ConvertFile, WritesScriptLinesUpToTheLastNonBlankLine) {
  testing::TempDir tree;
  const auto notes = tree.File("notes.txt", "Hello world\r\n\r\nNext\r\n\r\n\r\n");
  std::ostringstream out, err;
  EXPECT_EQ(ConvertFileToStream(notes, out, err), 0);
  const std::string pad11(11, ' ');
  EXPECT_EQ(out.str(), "Hello world" + pad11 + "\r\n" + std::string(22, ' ') + "\r\n" + "Next" +
                           std::string(18, ' ') + "\r\n");
  EXPECT_EQ(err.str(), "");

  // Longer than the buffer: the whole file is converted.
  std::string big;
  for (int i = 0; i < 6000; ++i) big += "w\r\n\r\n";
  const auto long_file = tree.File("long.txt", big);
  std::ostringstream long_out;
  EXPECT_EQ(ConvertFileToStream(long_file, long_out, err), 0);
  // A script line is 22 characters and CR LF, 24 bytes. The 6000 words have a blank line between
  // each two, and the blank lines after the last word are not written.
  EXPECT_EQ(long_out.str().size(), 24u * (2 * 6000 - 1));

  std::ostringstream none, why;
  EXPECT_EQ(ConvertFileToStream(tree / "missing.txt", none, why), 1);
  EXPECT_NE(why.str().find("missing.txt"), std::string::npos);
  EXPECT_EQ(ConvertFileToStream(tree.root(), none, why), 1);
  EXPECT_EQ(none.str(), "");
}

}  // namespace
}  // namespace marquee
