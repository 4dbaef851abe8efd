// Documents read as text: a word processor file (.docx, .odt), Markdown or HTML becomes
// plain UTF-8 text that the conversion then re-flows and decodes as it does any text
// file. Maintained libraries read the formats: libzip the archives, libxml2 their XML
// and HTML, cmark Markdown.
//
// Every paragraph, heading, list item ("* " before it) and table row (cells joined by
// " | ") becomes one block of text followed by a blank line, so that each starts a new
// line of the script; the conversion has no other way to begin a line.
//
// A file that looks like a document but cannot be read as one (a broken or encrypted
// archive, RTF, a PDF, an image) is refused with a reason, never shown as its bytes.
// Plain text passes through untouched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/text_conversion.h"

namespace marquee {

// DOS's "invalid data": the error a load reports for a document it cannot read.
constexpr std::uint16_t kUnreadableDocument = 13;

// Neither a document file nor any part of one is read beyond this size.
constexpr std::size_t kMaxDocumentBytes = std::size_t{64} << 20;

enum class DocumentKind { kText, kZip, kDocx, kOdt, kMarkdown, kHtml, kUnreadable };

// What a file is, from its name's extension (any case) and its first bytes. kZip is an
// archive of no known extension, looked into to tell which document it holds.
DocumentKind KindOfDocument(std::string_view name, std::string_view head);

struct DocumentText {
  bool ok = false;
  std::string text;  // UTF-8, blocks separated by blank lines
  std::string why;   // when not ok: a short phrase for the user
};

// Reads a whole document of `kind` (never kText) from its bytes.
DocumentText ReadDocument(DocumentKind kind, std::string_view bytes);

// A load of any file that is not a script file: plain text is converted as ConvertSource
// does; a document is read whole, turned into text and that text converted.
struct TextOrDocumentLoad {
  enum class Status { kConverted, kReadFailed, kUnreadable };
  Status status = Status::kConverted;
  std::string why;  // for kUnreadable
};
TextOrDocumentLoad ConvertTextOrDocument(TextSource& source, std::string_view name,
                                         TextConverter& converter);

}  // namespace marquee
