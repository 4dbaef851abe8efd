// Any file as a document: the first byte picks the kind it is read as (a word processor
// archive, Markdown, HTML), the rest is the file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/document_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static constexpr marquee::DocumentKind kKinds[] = {
      marquee::DocumentKind::kZip, marquee::DocumentKind::kDocx, marquee::DocumentKind::kOdt,
      marquee::DocumentKind::kMarkdown, marquee::DocumentKind::kHtml};
  const marquee::DocumentKind kind = kKinds[data[0] % 5];
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const marquee::DocumentText text = marquee::ReadDocument(kind, bytes);
  if (!text.ok && !text.text.empty()) __builtin_trap();
  marquee::KindOfDocument("file.docx", bytes);
  return 0;
}
