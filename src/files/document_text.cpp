#include "files/document_text.h"

#include <cmark.h>
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "files/text_decoding.h"

namespace marquee {

namespace {

bool StartsWith(std::string_view bytes, std::string_view prefix) {
  return bytes.substr(0, prefix.size()) == prefix;
}

std::string LowerExtension(std::string_view name) {
  const auto dot = name.rfind('.');
  const auto separator = name.find_last_of("\\/:");
  if (dot == std::string_view::npos || (separator != std::string_view::npos && separator > dot)) return {};
  std::string ext(name.substr(dot + 1));
  for (char& c : ext) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return ext;
}

bool IsZip(std::string_view head) {
  return StartsWith(head, "PK\x03\x04") || StartsWith(head, std::string_view("PK\x05\x06", 4));
}

// Formats whose bytes would only ever show as noise.
bool IsUnreadableByContent(std::string_view head) {
  static constexpr std::string_view kMagic[] = {
      "%PDF-",                                               // PDF
      "{\\rtf",                                              // RTF (no reader in the distribution)
      "\x89PNG\r\n\x1a\n",                                   // PNG
      "\xFF\xD8\xFF",                                        // JPEG
      "GIF87a", "GIF89a",                                    // GIF
      std::string_view("II*\0", 4), std::string_view("MM\0*", 4),  // TIFF
      "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1",                    // OLE: old Word, encrypted Office files
  };
  for (const std::string_view magic : kMagic) {
    if (StartsWith(head, magic)) return true;
  }
  return head.size() >= 12 && StartsWith(head, "RIFF") && head.substr(8, 4) == "WEBP";
}

// Blocks of text as the conversion should see them: whitespace inside a block collapsed
// to single blanks (a line end would join or split paragraphs), a blank line after each.
class Blocks {
 public:
  void Add(std::string_view text) {
    for (const char c : text) {
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
        space_ = !current_.empty();
      } else {
        if (space_) current_ += ' ';
        space_ = false;
        current_ += c;
      }
    }
  }
  void Space() { space_ = !current_.empty(); }
  // Between two cells of a table row.
  void Separator() {
    if (current_.empty()) return;
    current_ += " |";
    space_ = true;
  }
  void Bullet() {
    End();
    bullet_ = true;
  }
  void End() {
    space_ = false;
    if (current_.empty()) return;
    if (bullet_) out_ += "* ";
    bullet_ = false;
    out_ += current_;
    out_ += "\n\n";
    current_.clear();
  }
  bool too_big() const { return out_.size() + current_.size() > kMaxDocumentBytes; }
  std::string Take() {
    End();
    return std::move(out_);
  }

 private:
  std::string out_;
  std::string current_;
  bool space_ = false;
  bool bullet_ = false;
};

DocumentText Refused(std::string why) { return {false, {}, std::move(why)}; }

// ---- XML (the parts of the archives) and HTML -------------------------------------

struct XmlDocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDoc = std::unique_ptr<xmlDoc, XmlDocFree>;

// No network, no external DTD, no entity substitution: the document's own text only.
constexpr int kXmlOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

XmlDoc ParseXml(std::string_view bytes) {
  if (bytes.size() > kMaxDocumentBytes) return nullptr;
  return XmlDoc(xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "part.xml", nullptr, kXmlOptions));
}

bool IsElement(const xmlNode* node, const char* ns, const char* name) {
  return node->type == XML_ELEMENT_NODE && node->ns && node->ns->href &&
         std::strcmp(reinterpret_cast<const char*>(node->ns->href), ns) == 0 &&
         std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

std::string_view TextOf(const xmlNode* node) {
  return node->content ? std::string_view(reinterpret_cast<const char*>(node->content)) : std::string_view{};
}

// Walks the tree below `root` in document order without recursion (documents nest as
// deep as they like): `enter` returns false to skip a node's children; `leave` follows
// every node entered.
template <typename Enter, typename Leave>
void Walk(xmlNode* root, Enter enter, Leave leave) {
  xmlNode* node = root;
  while (node) {
    if (enter(node) && node->type == XML_ELEMENT_NODE && node->children) {
      node = node->children;
      continue;
    }
    for (;;) {
      leave(node);
      if (node == root) return;
      if (node->next) {
        node = node->next;
        break;
      }
      node = node->parent;
    }
  }
}

// Where a walk stands in a document's tables: a row is a line of its own, its cells
// joined on it by separators (a table inside a cell keeps its own count); a paragraph
// ends its block outside tables and is a blank between words inside a cell.
class TableRows {
 public:
  explicit TableRows(Blocks& blocks) : blocks_(blocks) {}
  bool inside() const { return !cells_.empty(); }
  void EnterRow() {
    blocks_.End();
    cells_.push_back(0);
  }
  void EnterCell() {
    if (inside() && cells_.back()++ > 0) blocks_.Separator();
  }
  void LeaveRow() {
    blocks_.End();
    if (inside()) cells_.pop_back();
  }
  void EndParagraph() {
    if (inside()) {
      blocks_.Space();
    } else {
      blocks_.End();
    }
  }

 private:
  Blocks& blocks_;
  std::vector<int> cells_;  // the cells begun in each row entered
};

constexpr const char* kWordNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

DocumentText WordText(std::string_view xml) {
  const XmlDoc doc = ParseXml(xml);
  xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
  if (!root || !IsElement(root, kWordNs, "document")) return Refused("its text cannot be read");
  Blocks blocks;
  TableRows table(blocks);
  const auto enter = [&](xmlNode* n) {
    if (IsElement(n, kWordNs, "p")) {
      if (!table.inside()) blocks.End();
      for (xmlNode* c = n->children; c; c = c->next) {
        if (!IsElement(c, kWordNs, "pPr")) continue;
        for (xmlNode* p = c->children; p; p = p->next) {
          if (IsElement(p, kWordNs, "numPr") && !table.inside()) blocks.Bullet();
        }
      }
    } else if (IsElement(n, kWordNs, "t")) {
      for (xmlNode* c = n->children; c; c = c->next) {
        if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) blocks.Add(TextOf(c));
      }
      return false;
    } else if (IsElement(n, kWordNs, "tab") || IsElement(n, kWordNs, "br") || IsElement(n, kWordNs, "cr")) {
      blocks.Space();
    } else if (IsElement(n, kWordNs, "tr")) {
      table.EnterRow();
    } else if (IsElement(n, kWordNs, "tc")) {
      table.EnterCell();
    }
    return !blocks.too_big();
  };
  const auto leave = [&](xmlNode* n) {
    if (IsElement(n, kWordNs, "p")) {
      table.EndParagraph();
    } else if (IsElement(n, kWordNs, "tr")) {
      table.LeaveRow();
    }
  };
  Walk(root, enter, leave);
  if (blocks.too_big()) return Refused("its text is larger than 64 MB");
  return {true, blocks.Take(), {}};
}

constexpr const char* kOdfTextNs = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr const char* kOdfTableNs = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr const char* kOdfOfficeNs = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";

DocumentText OpenDocumentText(std::string_view xml) {
  const XmlDoc doc = ParseXml(xml);
  xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
  if (!root || !IsElement(root, kOdfOfficeNs, "document-content")) return Refused("its text cannot be read");
  Blocks blocks;
  TableRows table(blocks);
  int paragraphs = 0;
  const auto is_paragraph = [](const xmlNode* n) {
    return IsElement(n, kOdfTextNs, "p") || IsElement(n, kOdfTextNs, "h");
  };
  const auto enter = [&](xmlNode* n) {
    if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
      if (paragraphs > 0) blocks.Add(TextOf(n));
    } else if (is_paragraph(n)) {
      if (!table.inside()) blocks.End();
      ++paragraphs;
    } else if (IsElement(n, kOdfTextNs, "list-item") && !table.inside()) {
      blocks.Bullet();
    } else if (IsElement(n, kOdfTextNs, "s") || IsElement(n, kOdfTextNs, "tab") ||
               IsElement(n, kOdfTextNs, "line-break")) {
      blocks.Space();
    } else if (IsElement(n, kOdfTextNs, "note") || IsElement(n, kOdfOfficeNs, "annotation") ||
               IsElement(n, kOdfTextNs, "tracked-changes")) {
      return false;  // notes, comments and deleted text are not the script
    } else if (IsElement(n, kOdfTableNs, "table-row")) {
      table.EnterRow();
    } else if (IsElement(n, kOdfTableNs, "table-cell")) {
      table.EnterCell();
    }
    return !blocks.too_big();
  };
  const auto leave = [&](xmlNode* n) {
    if (is_paragraph(n)) {
      --paragraphs;
      table.EndParagraph();
    } else if (IsElement(n, kOdfTableNs, "table-row")) {
      table.LeaveRow();
    }
  };
  Walk(root, enter, leave);
  if (blocks.too_big()) return Refused("its text is larger than 64 MB");
  return {true, blocks.Take(), {}};
}

bool IsHtmlName(const xmlNode* n, std::initializer_list<const char*> names) {
  if (n->type != XML_ELEMENT_NODE || !n->name) return false;
  for (const char* name : names) {
    if (xmlStrcasecmp(n->name, reinterpret_cast<const xmlChar*>(name)) == 0) return true;
  }
  return false;
}

DocumentText HtmlText(std::string_view bytes) {
  if (bytes.size() > kMaxDocumentBytes) return Refused("it is larger than 64 MB");
  // Without a declared character set the parser would take Latin-1; text that is UTF-8
  // throughout is read as UTF-8, as the conversion reads it.
  Utf8Check check;
  check.Feed(bytes);
  const char* encoding = check.Finish() == TextEncoding::Utf8 ? "UTF-8" : nullptr;
  const XmlDoc doc(htmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "page.html", encoding,
                                  HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING));
  xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
  if (!root) return {true, {}, {}};
  Blocks blocks;
  TableRows table(blocks);
  const auto is_block = [](const xmlNode* n) {
    return IsHtmlName(n, {"p", "div", "h1", "h2", "h3", "h4", "h5", "h6", "pre", "blockquote", "dt",
                          "dd", "section", "article", "header", "footer", "ul", "ol", "table", "hr",
                          "figure", "figcaption", "address", "main", "nav", "aside", "dl"});
  };
  const auto enter = [&](xmlNode* n) {
    if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
      blocks.Add(TextOf(n));
    } else if (IsHtmlName(n, {"head", "script", "style", "template", "noscript", "title"})) {
      return false;
    } else if (IsHtmlName(n, {"li"}) && !table.inside()) {
      blocks.Bullet();
    } else if (IsHtmlName(n, {"br"})) {
      blocks.Space();
    } else if (IsHtmlName(n, {"tr"})) {
      table.EnterRow();
    } else if (IsHtmlName(n, {"td", "th"})) {
      table.EnterCell();
    } else if (is_block(n)) {
      table.EndParagraph();
    }
    return !blocks.too_big();
  };
  const auto leave = [&](xmlNode* n) {
    if (IsHtmlName(n, {"tr"})) {
      table.LeaveRow();
    } else if (is_block(n) || IsHtmlName(n, {"li"})) {
      table.EndParagraph();
    }
  };
  Walk(root, enter, leave);
  if (blocks.too_big()) return Refused("its text is larger than 64 MB");
  return {true, blocks.Take(), {}};
}

// ---- Markdown ----------------------------------------------------------------------

DocumentText MarkdownText(std::string_view bytes) {
  if (bytes.size() > kMaxDocumentBytes) return Refused("it is larger than 64 MB");
  struct NodeFree {
    void operator()(cmark_node* node) const { cmark_node_free(node); }
  };
  struct IterFree {
    void operator()(cmark_iter* iter) const { cmark_iter_free(iter); }
  };
  const std::unique_ptr<cmark_node, NodeFree> doc(cmark_parse_document(bytes.data(), bytes.size(), CMARK_OPT_DEFAULT));
  if (!doc) return Refused("its text cannot be read");
  const std::unique_ptr<cmark_iter, IterFree> iter(cmark_iter_new(doc.get()));
  Blocks blocks;
  for (cmark_event_type event; (event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE;) {
    cmark_node* node = cmark_iter_get_node(iter.get());
    const cmark_node_type type = cmark_node_get_type(node);
    const char* literal = cmark_node_get_literal(node);
    switch (type) {
      case CMARK_NODE_ITEM:
        if (event == CMARK_EVENT_ENTER) blocks.Bullet(); else blocks.End();
        break;
      case CMARK_NODE_PARAGRAPH:
      case CMARK_NODE_HEADING:
      case CMARK_NODE_BLOCK_QUOTE:
      case CMARK_NODE_THEMATIC_BREAK:
        blocks.End();
        break;
      case CMARK_NODE_CODE_BLOCK:
        blocks.End();
        if (literal) blocks.Add(literal);
        blocks.End();
        break;
      case CMARK_NODE_TEXT:
      case CMARK_NODE_CODE:
        if (literal) blocks.Add(literal);
        break;
      case CMARK_NODE_SOFTBREAK:
      case CMARK_NODE_LINEBREAK:
        blocks.Space();
        break;
      default:
        // Raw HTML is markup, not text; emphasis and links pass their text on.
        break;
    }
    if (blocks.too_big()) return Refused("its text is larger than 64 MB");
  }
  return {true, blocks.Take(), {}};
}

// ---- Archives ----------------------------------------------------------------------

struct ZipClose {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Zip = std::unique_ptr<zip_t, ZipClose>;

Zip OpenZip(std::string_view bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) {
    zip_error_fini(&error);
    return nullptr;
  }
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!archive) zip_source_free(source);
  zip_error_fini(&error);
  return Zip(archive);
}

// One member read whole, never beyond kMaxDocumentBytes whatever its header claims.
DocumentText ReadMember(zip_t* archive, const char* name, std::string& out) {
  const zip_int64_t index = zip_name_locate(archive, name, 0);
  if (index < 0) return Refused("it is not a document");
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0) {
    return Refused("it is a damaged archive");
  }
  if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
    return Refused("it is protected by a password");
  }
  if ((stat.valid & ZIP_STAT_SIZE) && stat.size > kMaxDocumentBytes) {
    return Refused("its text is larger than 64 MB");
  }
  struct FileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
  };
  const std::unique_ptr<zip_file_t, FileClose> file(zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0));
  if (!file) return Refused("it is a damaged archive");
  out.clear();
  char chunk[1 << 16];
  for (;;) {
    const zip_int64_t n = zip_fread(file.get(), chunk, sizeof chunk);
    if (n < 0) return Refused("it is a damaged archive");
    if (n == 0) break;
    if (out.size() + static_cast<std::size_t>(n) > kMaxDocumentBytes) return Refused("its text is larger than 64 MB");
    out.append(chunk, static_cast<std::size_t>(n));
  }
  return {true, {}, {}};
}

DocumentText ArchiveText(DocumentKind kind, std::string_view bytes) {
  const Zip archive = OpenZip(bytes);
  if (!archive) return Refused("it is a damaged archive");
  if (kind == DocumentKind::kZip) {
    if (zip_name_locate(archive.get(), "word/document.xml", 0) >= 0) {
      kind = DocumentKind::kDocx;
    } else if (zip_name_locate(archive.get(), "content.xml", 0) >= 0) {
      kind = DocumentKind::kOdt;
    } else {
      return Refused("it is an archive, not a document");
    }
  }
  std::string xml;
  DocumentText member =
      ReadMember(archive.get(), kind == DocumentKind::kDocx ? "word/document.xml" : "content.xml", xml);
  if (!member.ok) return member;
  return kind == DocumentKind::kDocx ? WordText(xml) : OpenDocumentText(xml);
}

// The text of a document, as a source the conversion reads in one piece.
class MemorySource final : public TextSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  std::string_view Read() override {
    const std::string_view part = bytes_.substr(pos_);
    pos_ = bytes_.size();
    return part;
  }
  bool Restart() override {
    pos_ = 0;
    return true;
  }
  bool failed() const override { return false; }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

}  // namespace

DocumentKind KindOfDocument(std::string_view name, std::string_view head) {
  const std::string ext = LowerExtension(name);
  if (IsZip(head)) {
    if (ext == "docx") return DocumentKind::kDocx;
    if (ext == "odt") return DocumentKind::kOdt;
    return DocumentKind::kZip;
  }
  if (IsUnreadableByContent(head)) return DocumentKind::kUnreadable;
  // A word processor file, an RTF or a PDF that does not begin as one is not one either.
  if (ext == "docx" || ext == "odt" || ext == "rtf" || ext == "pdf" || ext == "doc") {
    return DocumentKind::kUnreadable;
  }
  if (ext == "md" || ext == "markdown") return DocumentKind::kMarkdown;
  if (ext == "html" || ext == "htm" || ext == "xhtml") return DocumentKind::kHtml;
  return DocumentKind::kText;
}

DocumentText ReadDocument(DocumentKind kind, std::string_view bytes) {
  switch (kind) {
    case DocumentKind::kZip:
    case DocumentKind::kDocx:
    case DocumentKind::kOdt:
      if (!IsZip(bytes)) return Refused("it is not a document this program reads");
      return ArchiveText(kind, bytes);
    case DocumentKind::kMarkdown: return MarkdownText(bytes);
    case DocumentKind::kHtml: return HtmlText(bytes);
    case DocumentKind::kText:
    case DocumentKind::kUnreadable: break;
  }
  return Refused("it is not a document this program reads");
}

TextOrDocumentLoad ConvertTextOrDocument(TextSource& source, std::string_view name,
                                         TextConverter& converter) {
  using Status = TextOrDocumentLoad::Status;
  std::string bytes(source.Read());
  if (source.failed()) return {Status::kReadFailed, {}};
  const DocumentKind kind = KindOfDocument(name, bytes);
  if (kind == DocumentKind::kText) {
    if (!source.Restart()) return {Status::kReadFailed, {}};
    return {ConvertSource(source, converter) ? Status::kConverted : Status::kReadFailed, {}};
  }
  if (kind == DocumentKind::kUnreadable) {
    return {Status::kUnreadable, "it is not a document this program reads"};
  }
  for (std::string_view chunk = source.Read(); !chunk.empty(); chunk = source.Read()) {
    if (bytes.size() + chunk.size() > kMaxDocumentBytes) return {Status::kUnreadable, "it is larger than 64 MB"};
    bytes.append(chunk);
  }
  if (source.failed()) return {Status::kReadFailed, {}};
  const DocumentText document = ReadDocument(kind, bytes);
  if (!document.ok) return {Status::kUnreadable, document.why};
  MemorySource text(document.text);
  ConvertSource(text, converter);
  return {Status::kConverted, {}};
}

}  // namespace marquee
