#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "temp_dir.h"
#include "files/document_text.h"
#include "files/text_conversion.h"

namespace marquee {
namespace {

// A zip archive made in memory with libzip, member by member.
std::string MakeZip(const std::vector<std::pair<std::string, std::string>>& members) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  EXPECT_NE(archive, nullptr);
  for (const auto& [name, data] : members) {
    zip_source_t* member = zip_source_buffer(archive, data.data(), data.size(), 0);
    EXPECT_GE(zip_file_add(archive, name.c_str(), member, ZIP_FL_OVERWRITE), 0);
  }
  EXPECT_EQ(zip_close(archive), 0);
  std::string bytes;
  EXPECT_EQ(zip_source_open(buffer), 0);
  char chunk[4096];
  for (zip_int64_t n; (n = zip_source_read(buffer, chunk, sizeof chunk)) > 0;) bytes.append(chunk, n);
  zip_source_close(buffer);
  zip_source_free(buffer);
  zip_error_fini(&error);
  return bytes;
}

std::string Docx(const std::string& body) {
  return MakeZip({{"[Content_Types].xml", "<?xml version=\"1.0\"?><Types/>"},
                  {"word/document.xml",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                   "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                   "<w:body>" + body + "</w:body></w:document>"}});
}

std::string Odt(const std::string& text) {
  return MakeZip({{"mimetype", "application/vnd.oasis.opendocument.text"},
                  {"content.xml",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                   "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
                   " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
                   " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\">"
                   "<office:body><office:text>" + text + "</office:text></office:body></office:document-content>"}});
}

// The script lines --convert writes for a file, trailing blanks dropped, joined by "|".
struct Converted {
  int status;
  std::string lines;
  std::string err;
};
Converted ConvertFile(const std::string& name, const std::string& bytes) {
  testing::TempDir tree("documents");
  const auto path = tree.File(name, bytes);
  std::ostringstream out, err;
  const int status = ConvertFileToStream(path, out, err);
  std::string lines;
  std::istringstream in(out.str());
  bool first = true;
  for (std::string line; std::getline(in, line); first = false) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line.erase(line.find_last_not_of(' ') + 1);
    lines += (first ? "" : "|") + line;
  }
  return {status, lines, err.str()};
}

std::string W(const std::string& text, const std::string& ppr = "") {
  return "<w:p>" + (ppr.empty() ? "" : "<w:pPr>" + ppr + "</w:pPr>") + "<w:r><w:t xml:space=\"preserve\">" + text +
         "</w:t></w:r></w:p>";
}

TEST(DocumentText, DocumentsBecomeTheLinesOfTheirText) {
  const std::string word_table =
      "<w:tbl><w:tr><w:tc>" + W("Name") + "</w:tc><w:tc>" + W("Cue") + "</w:tc></w:tr>"
      "<w:tr><w:tc>" + W("Ana") + "</w:tc><w:tc>" + W("Go") + "</w:tc></w:tr></w:tbl>";
  const struct {
    const char* name;
    std::string bytes;
    const char* lines;
  } kCases[] = {
      // Paragraphs, a heading, list items and a table row a line; a long paragraph re-flows.
      {"talk.docx",
       Docx(W("Evening news", "<w:pStyle w:val=\"Heading1\"/>") +
            "<w:p><w:r><w:t>Good evening, and</w:t></w:r><w:r><w:tab/><w:t>welcome to the show.</w:t></w:r></w:p>" +
            W("Milk", "<w:numPr><w:ilvl w:val=\"0\"/></w:numPr>") + W("Caf\xC3\xA9", "<w:numPr/>") + word_table),
       "Evening news||Good evening, and|welcome to the show.||* Milk||* Caf\xC3\xA9||Name | Cue||Ana | Go"},
      {"talk.odt",
       Odt("<text:h text:outline-level=\"1\">Evening news</text:h>"
           "<text:p>Good <text:span>evening</text:span>,<text:s/>all.</text:p>"
           "<text:list><text:list-item><text:p>Milk</text:p></text:list-item>"
           "<text:list-item><text:p>Bread</text:p></text:list-item></text:list>"
           "<text:p>Seen<office:annotation><text:p>a comment</text:p></office:annotation></text:p>"
           "<table:table><table:table-row><table:table-cell><text:p>A</text:p></table:table-cell>"
           "<table:table-cell><text:p>B</text:p></table:table-cell></table:table-row></table:table>"),
       "Evening news||Good evening, all.||* Milk||* Bread||Seen||A | B"},
      // Markup goes, text stays: emphasis, links, raw HTML, code.
      {"notes.md",
       "# Evening news\n\nGood *evening*, and\nwelcome to [the show](http://x).\n\n"
       "- Milk\n- Bread\n\n<div>raw</div>\n\n    code line\n",
       "Evening news||Good evening, and|welcome to the show.||* Milk||* Bread||code line"},
      {"page.html",
       "<!DOCTYPE html><html><head><title>T</title><style>p{}</style></head><body>"
       "<h1>Evening news</h1><p>Good   evening,\nand welcome.<script>alert(1)</script></p>"
       "<ul><li>Milk</li><li>Caf\xC3\xA9</li></ul>"
       "<table><tr><th>Name</th><th>Cue</th></tr><tr><td>Ana</td><td>Go</td></tr></table></body></html>",
       "Evening news||Good evening, and|welcome.||* Milk||* Caf\xC3\xA9||Name | Cue||Ana | Go"},
      // A document's extension in upper case, as DOS names are, and an archive of another
      // name that holds one.
      {"TALK.DOCX", Docx(W("Hello")), "Hello"},
      {"talk.zip", Odt("<text:p>Hello</text:p>"), "Hello"},
      // Plain text is what it always was, whatever it contains.
      {"notes.txt", "# Not a heading\r\n<p>kept</p>\r\n", "# Not a heading|<p>kept</p>"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Converted converted = ConvertFile(c.name, c.bytes);
    EXPECT_EQ(converted.status, 0);
    EXPECT_EQ(converted.err, "");
    // Script lines are code page 437: é is byte 130.
    std::string expected = c.lines;
    for (std::size_t at; (at = expected.find("\xC3\xA9")) != std::string::npos;) expected.replace(at, 2, "\x82");
    EXPECT_EQ(converted.lines, expected);
  }
}

TEST(DocumentText, FilesThatAreNotReadableAsDocumentsAreRefusedNeverShownAsBytes) {
  const std::string docx = Docx(W("Hello"));
  const struct {
    const char* name;
    std::string bytes;
    const char* why;
  } kCases[] = {
      {"broken.docx", docx.substr(0, docx.size() / 2), "damaged archive"},
      {"broken.odt", "PK\x03\x04 and nothing a zip holds", "damaged archive"},
      {"letter.docx", "plain text with a document's name", "not a document"},
      {"photos.zip", MakeZip({{"a.jpg", "\xFF\xD8\xFF"}}), "an archive, not a document"},
      {"empty.odt", MakeZip({{"content.xml", "<not-closed"}}), "cannot be read"},
      {"other.docx", MakeZip({{"word/document.xml", "<html/>"}}), "cannot be read"},
      {"letter.rtf", "{\\rtf1\\ansi Hello}", "not a document"},
      {"letter.txt", "{\\rtf1\\ansi Hello}", "not a document"},
      {"paper.pdf", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n", "not a document"},
      {"picture.txt", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR", "not a document"},
      {"old.doc", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 protected or old", "not a document"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Converted converted = ConvertFile(c.name, c.bytes);
    EXPECT_EQ(converted.status, 1);
    EXPECT_EQ(converted.lines, "");
    EXPECT_NE(converted.err.find(c.name), std::string::npos) << converted.err;
    EXPECT_NE(converted.err.find(c.why), std::string::npos) << converted.err;
    EXPECT_EQ(std::count(converted.err.begin(), converted.err.end(), '\n'), 1) << converted.err;
  }
}

TEST(DocumentText, OutsideEntitiesAndTheNetworkAreNeverReached) {
  testing::TempDir tree("entities");
  const auto secret = tree.File("secret.txt", "SECRET");
  const std::string expansion =
      "<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">";
  const struct {
    const char* what;
    std::string entities;
    const char* uses;
    bool readable;
  } kCases[] = {
      // An outside file named by an entity is never read: the document's own text stays.
      {"outside file", "<!ENTITY x SYSTEM \"file://" + secret.string() + "\">", "&x;", true},
      {"network", "<!ENTITY x SYSTEM \"http://127.0.0.1:9/x\">", "&x;", true},
      // Nested expansion is refused by the parser or left unexpanded, never multiplied.
      {"expansion", expansion, "&d;", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string xml = "<?xml version=\"1.0\"?><!DOCTYPE w:document [" + c.entities + "]>"
                            "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                            "<w:body><w:p><w:r><w:t>Hi " + c.uses + "</w:t></w:r></w:p></w:body></w:document>";
    const DocumentText text = ReadDocument(DocumentKind::kDocx, MakeZip({{"word/document.xml", xml}}));
    if (c.readable) {
      ASSERT_TRUE(text.ok) << text.why;
      EXPECT_EQ(text.text, "Hi\n\n");
    }
    EXPECT_EQ(text.text.find("SECRET"), std::string::npos);
    EXPECT_EQ(text.text.find("aaaa"), std::string::npos);
  }
}

TEST(DocumentText, KindIsToldByExtensionAndContentTogether) {
  const struct {
    const char* name;
    std::string_view head;
    DocumentKind kind;
  } kCases[] = {
      {"A.DOCX", "PK\x03\x04", DocumentKind::kDocx},
      {"a.odt", "PK\x03\x04", DocumentKind::kOdt},
      {"a.txt", "PK\x03\x04", DocumentKind::kZip},
      {"a.docx", "text", DocumentKind::kUnreadable},
      {"C:\\NEWS.MD\\TALK", "# x", DocumentKind::kText},
      {"C:\\NEWS\\TALK.MD", "# x", DocumentKind::kMarkdown},
      {"talk.htm", "<p>", DocumentKind::kHtml},
      {"talk.txt", "<html>", DocumentKind::kText},
      {"talk.txt", "GIF89a", DocumentKind::kUnreadable},
      {"talk", "", DocumentKind::kText},
      {"talk.md", "%PDF-1.7", DocumentKind::kUnreadable},
      // A file shorter than a signature it begins like.
      {"talk.txt", "RIFF", DocumentKind::kText},
      {"talk.txt", std::string_view("RIFF\0\0\0\0WEBP", 12), DocumentKind::kUnreadable},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(KindOfDocument(c.name, c.head), c.kind) << c.name;
  }
}

}  // namespace
}  // namespace marquee
