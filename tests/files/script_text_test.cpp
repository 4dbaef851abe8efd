/*
 * Checks the way from a saved script back to UTF-8 text, with files written to a temporary
 * directory. One test pins the output for given script bytes and the status on failure. The other
 * sends a text through ConvertFileToStream, ScriptFileToText and ConvertFileToStream again, and
 * compares the two scripts.
 */
#include "files/script_text.h"

#include <gtest/gtest.h>

#include <sstream>

#include "temp_dir.h"
#include "files/text_conversion.h"

namespace marquee {
namespace {

std::string ToText(const testing::TempDir& tree, std::string_view script) {
  std::ostringstream out, err;
  EXPECT_EQ(ScriptFileToText(tree.File("script.t22", script), out, err), 0) << err.str();
  return out.str();
}

TEST(ScriptText, OneUtf8LineForEachScriptLineWithoutTrailingBlanks) {
  testing::TempDir tree;
  const std::string pad(10, ' ');
  EXPECT_EQ(ToText(tree, "caf\x82 na\x8Bve" + pad + "\r\n" + std::string(22, ' ') + "\r\n\xE1\r\n"),
            "caf\xC3\xA9 na\xC3\xAFve\n\n\xC3\x9F\n");
  // Lines are read as a load reads them: any line end, cut after 22 characters.
  EXPECT_EQ(ToText(tree, std::string(30, 'z') + "\nshort\rlast"), std::string(22, 'z') + "\nshort\nlast\n");
  // The first CR ends "a"; the CR LF after it then ends an empty line of its own.
  EXPECT_EQ(ToText(tree, "a\r\r\nb\r\n"), "a\n\nb\n");
  EXPECT_EQ(ToText(tree, ""), "");

  std::ostringstream none, why;
  EXPECT_EQ(ScriptFileToText(tree / "missing.t22", none, why), 1);
  EXPECT_NE(why.str().find("missing.t22"), std::string::npos);
  // A directory fails with status 1 as a missing file does, and neither leaves output behind.
  EXPECT_EQ(ScriptFileToText(tree.root(), none, why), 1);
  EXPECT_EQ(none.str(), "");
}

TEST(ScriptText, ConvertingTheTextGivesTheSameScriptBack) {
  testing::TempDir tree;
  const std::string text =
      "Ogni responsabilit\xC3\xA0 \xC3\xA8 dell\xE2\x80\x99" "autore, perch\xC3\xA9 il testo \xE2\x80\x9C"
      "cos\xC3\xAC\xE2\x80\x9D resta intero: na\xC3\xAFve, caf\xC3\xA9, \xC3\x9F" "e.\n\n"
      "Seconda parte, con la sua \xC3\xB1 e la \xC3\xA7.\n";
  std::ostringstream script, err;
  ASSERT_EQ(ConvertFileToStream(tree.File("text.txt", text), script, err), 0);
  std::ostringstream as_text;
  ASSERT_EQ(ScriptFileToText(tree.File("saved.t22", script.str()), as_text, err), 0);
  std::ostringstream again;
  ASSERT_EQ(ConvertFileToStream(tree.File("again.txt", as_text.str()), again, err), 0);
  // Scripts are compared, not texts: the lines were reflowed and the curly quotes made plain, so
  // as_text differs from text.
  EXPECT_EQ(again.str(), script.str());
  EXPECT_NE(as_text.str().find("perch\xC3\xA9"), std::string::npos);
}

}  // namespace
}  // namespace marquee
