#include "files/script_text.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "files/command_line_file.h"
#include "machine/cp437.h"
#include "script/text_buffer.h"

namespace marquee {

namespace {


// Collects the text of the lines and hands it on in large blocks.
class TextLines {
 public:
  explicit TextLines(std::ostream& out) : out_(out) {}

  void Add(char c) {
    if (line_.size() < LineText::kLength) line_ += c;
  }
  void End() {
    line_.erase(line_.find_last_not_of(' ') + 1);
    text_ += cp437::ToUtf8(line_);
    text_ += '\n';
    line_.clear();
    if (text_.size() >= kFlushAt) Flush();
  }
  bool Flush() {
    out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
    text_.clear();
    return static_cast<bool>(out_.flush());
  }

 private:
  static constexpr std::size_t kFlushAt = 1 << 16;
  std::ostream& out_;
  std::string line_;
  std::string text_;
};

}  // namespace

int ScriptFileToText(const std::filesystem::path& path, std::ostream& out, std::ostream& err) {
  const HostFile file = OpenCommandLineFile(path, err);
  if (!file) return 1;
  TextLines lines(out);
  std::vector<char> chunk(1 << 16);
  bool in_line = false;   // a line has begun and has not ended yet
  bool after_cr = false;  // the last byte was a CR, whose LF may follow
  for (;;) {
    const std::size_t n = std::fread(chunk.data(), 1, chunk.size(), file.get());
    for (std::size_t i = 0; i < n; ++i) {
      const char c = chunk[i];
      if (c == '\n' && after_cr) {
        after_cr = false;  // the LF of a CR LF
        continue;
      }
      after_cr = c == '\r';
      if (c == '\r' || c == '\n') {
        lines.End();
        in_line = false;
      } else {
        lines.Add(c);
        in_line = true;
      }
    }
    if (n < chunk.size()) break;
  }
  if (std::ferror(file.get())) {
    err << "marquee: " << path.string() << ": read error\n";
    return 1;
  }
  if (in_line) lines.End();  // a last line without a line end
  if (!lines.Flush()) {
    err << "marquee: cannot write the text\n";
    return 1;
  }
  return 0;
}

}  // namespace marquee
