/*
 * Checks how a host text becomes code page 437 bytes. Utf8Check reads the whole input first and
 * its Finish names the encoding; only then does a TextDecoder go over the same chunks, so one bad
 * byte near the end changes how the beginning is read. A table of inputs and results is decoded
 * whole and in pieces, and a last test follows a text through ConvertFileToStream to its script
 * lines.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "temp_dir.h"
#include "files/text_conversion.h"
#include "files/text_decoding.h"

namespace marquee {
namespace {

// The code page 437 bytes of `input` read in the chunks given by `cuts` (positions).
std::string Decode(std::string_view input, const std::vector<std::size_t>& cuts = {}) {
  std::vector<std::string_view> chunks;
  std::size_t from = 0;
  for (const std::size_t cut : cuts) {
    chunks.push_back(input.substr(from, cut - from));
    from = cut;
  }
  chunks.push_back(input.substr(from));
  Utf8Check check;
  for (const auto chunk : chunks) check.Feed(chunk);
  TextDecoder decoder(check.Finish());
  std::string out;
  for (const auto chunk : chunks) out += decoder.Decode(chunk);
  // An "e" at the end of a chunk cannot be given out at once, since an accent in the next chunk
  // makes the two a single \x82. Whatever is still waiting after the last chunk comes from Finish.
  out += decoder.Finish();
  return out;
}

struct Case {
  const char* what;
  std::string input;
  std::string cp437;
};

// Literals are split where a letter such as "b" follows an escape, because a hex escape takes in
// all hex digits after it. In the whole-file Windows-1252 case the final \xE9 is invalid UTF-8, so
// the earlier \xC3\xA9 is read as two characters, giving "A" and "(C)".
const Case kCases[] = {
    // UTF-8, with and without a byte-order mark.
    {"UTF-8 letters code page 437 has", "caf\xC3\xA9 na\xC3\xAFve \xC3\x9F \xC3\x85", "caf\x82 na\x8Bve \xE1 \x8F"},
    {"a byte-order mark is dropped", "\xEF\xBB\xBF" "caf\xC3\xA9", "caf\x82"},
    {"typographic punctuation in plain form",
     "L\xE2\x80\x99" "a \xE2\x80\x98x\xE2\x80\x99 \xE2\x80\x9Cy\xE2\x80\x9D a\xE2\x80\x93" "b c\xE2\x80\x94" "d e\xE2\x80\xA6",
     "L'a 'x' \"y\" a-b c-d e..."},
    {"no-break space and bullet", "a\xC2\xA0" "b \xE2\x80\xA2 c", "a b * c"},
    {"letters code page 437 lacks become their base letters",
     "\xC5\x91 \xC5\x82 \xC4\x8D \xC3\x88 \xC3\x80", "o l c E A"},
    {"combining accents compose", "e\xCC\x81 a\xCC\x80 n\xCC\x83 u\xCC\x88", "\x82 \x85 \xA4 \x81"},
    {"a composed letter code page 437 lacks keeps its base letter", "E\xCC\x80 o\xCC\x8B", "E o"},
    {"a mark without a letter before it vanishes", "\xCC\x81" "a \xCC\x81", "a "},
    {"characters outside every mapping are spaces",
     "a\xF0\x9F\x98\x80" "b a\xE4\xB8\xAD" "b a\xE2\x8C\x82" "b", "a b a b a b"},
    {"an invisible soft hyphen keeps the word whole", "Attri\xC2\xAD" "buzione", "Attribuzione"},
    {"control characters pass to the conversion", "a\tb\r\nc\n", "a\tb\r\nc\n"},
    {"more than one character from one", "\xE2\x82\xAC \xC2\xA9", "EUR (C)"},
    // Anything that is not valid UTF-8 is Windows-1252.
    {"Windows-1252 curly quotes and dash", "\x93hi\x94 it\x92s \x96 ok", "\"hi\" it's - ok"},
    {"Latin-1 letters", "caf\xE9 \xE8 \xF1", "caf\x82 \x8A \xA4"},
    {"bytes Windows-1252 leaves undefined are spaces", "a\x81" "b\x8D" "c", "a b c"},
    {"code page 437 bytes are read as Windows-1252", "caf\x82 \x8A", "caf, S"},
    {"one invalid sequence makes the whole file Windows-1252", "caf\xC3\xA9 \xE9", "cafA(C) \x82"},
    {"a sequence cut short by ASCII", "ab\xC3(", "abA("},
    {"a sequence cut short by the end", "caf\xC3", "cafA"},
    {"an overlong form is invalid", "\xC0/\xC0\xAF", "A/A "},
    {"empty", "", ""},
};

TEST(TextDecoding, TurnsEveryCharacterIntoWhatTheEditorHolds) {
  for (const Case& c : kCases) EXPECT_EQ(Decode(c.input), c.cp437) << c.what;
}

TEST(TextDecoding, ACharacterMaySplitBetweenAnyTwoChunks) {
  for (const Case& c : kCases) {
    std::vector<std::size_t> every;
    for (std::size_t cut = 1; cut < c.input.size(); ++cut) {
      EXPECT_EQ(Decode(c.input, {cut}), c.cp437) << c.what << ", cut at " << cut;
      // After the loop this holds each position from 1 to size - 1, which makes every chunk one
      // byte long.
      every.push_back(cut);
    }
    EXPECT_EQ(Decode(c.input, every), c.cp437) << c.what << ", byte by byte";
  }
}

// A host file converted as --convert does: the script lines without their padding.
std::vector<std::string> ConvertedLines(std::string_view text) {
  testing::TempDir tree;
  std::ostringstream out, err;
  EXPECT_EQ(ConvertFileToStream(tree.File("text.txt", text), out, err), 0) << err.str();
  std::vector<std::string> lines;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) {
    EXPECT_EQ(line.size(), 23u);  // 22 characters and the CR
    // For a blank line find_last_not_of gives npos, and npos + 1 is 0, so the whole line is
    // erased.
    line.erase(line.find_last_not_of(" \r") + 1);
    lines.push_back(line);
  }
  return lines;
}

TEST(TextDecoding, AnItalianTextKeepsItsWords) {
  const auto lines = ConvertedLines(
      "L\xE2\x80\x99" "ASSOCIAZIONE NON \xC3\x88 UNO\n"
      "SCOPO: RESPONSABILIT\xC3\x80\n"
      "\n"
      "Attribuzione\xE2\x80\x93" "Condividi, perch\xC3\xA9 \xE2\x80\x9C" "cos\xC3\xAC\xE2\x80\x9D.\n");
  // An assertion, not an expectation, because the lines below index up to 5.
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], "L'ASSOCIAZIONE NON E");
  EXPECT_EQ(lines[1], "UNO SCOPO:");
  EXPECT_EQ(lines[2], "RESPONSABILITA");
  EXPECT_EQ(lines[3], "");
  // The width counts decoded characters: this is exactly 22, though 24 bytes in UTF-8. The line
  // has no space to break at, so the comma starts the next one.
  EXPECT_EQ(lines[4], "Attribuzione-Condividi");
  EXPECT_EQ(lines[5], ", perch\x82 \"cos\x8D\".");
}

}  // namespace
}  // namespace marquee
