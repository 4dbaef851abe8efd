#include "files/text_conversion.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>
#include <vector>


namespace marquee {

namespace {

constexpr int kCR = 13;
constexpr int kLF = 10;

std::string_view TrimLeading(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view{} : s.substr(first);
}

}  // namespace

TextConverter::TextConverter(ConvertedLines& lines, std::int64_t last_line,
                             ConversionProgress* progress)
    : lines_(lines), progress_(progress), last_line_(last_line) {}

void TextConverter::Store(std::string_view text, bool trim) {
  if (trim) text = TrimLeading(text);
  lines_.Store(next_, text.substr(0, LineText::kLength));
}

bool TextConverter::Progress() {
  progress_->ShowSpinner(spinner_);
  if (spinner_ == 4) {
    progress_->ShowCounter(next_ - 10);
    spinner_ = 1;
  } else {
    ++spinner_;
  }
  return !progress_->EscPressed();
}

bool TextConverter::Feed(std::string_view bytes) {
  if (stopped_ || finished_) return false;
  for (const char byte : bytes) {
    const int c = static_cast<unsigned char>(byte);
    // A line feed without a carriage return before it is a line end of a host text
    // file; it counts as CR LF, so that such files keep their spaces and paragraphs
    // (read as they stand, lone LFs would run the words of two lines together).
    if (c == kLF && last_byte_ != kCR && !Step(kCR)) return false;
    last_byte_ = c;
    if (!Step(c)) return false;
  }
  return true;
}

bool TextConverter::Step(int c) {
  const bool blank_source_line = c == kCR && history_[0] == kCR && history_[1] == kLF;
  history_[0] = history_[1];
  history_[1] = c;
  bool step8 = false;
  if (blank_source_line) {
    // CR LF CR: the paragraph ends and one blank line follows.
    Store(pending(), true);
    pending_length_ = 0;
    next_ += 2;
    step8 = true;
  } else {
    if (c == kCR) c = ' ';
    // LF, other control characters (tabs included) and bytes above "~" are skipped.
    if (c >= ' ' && c <= '~') {
      pending_[pending_length_++] = static_cast<char>(c);
      if (pending_length_ == LineText::kLength) {
        // The last space of the full line, as RINSTR(PendingLine, " ") finds it.
        const std::size_t space = pending().rfind(' ');
        if (space != std::string_view::npos) {
          const std::size_t p = space + 1;
          Store(pending().substr(0, p), true);
          std::memmove(pending_, pending_ + p, pending_length_ - p);
          pending_length_ -= p;
          ++next_;
        } else {
          Store(pending(), true);
          pending_length_ = 0;
          ++next_;
          step8 = true;
        }
      }
    }
  }
  if (step8 && !CounterAndRoom()) {
    stopped_ = true;
    return false;
  }
  if (progress_ && !Progress()) {
    stopped_ = true;
    return false;
  }
  if (next_ > last_line_) {
    stopped_ = true;
    return false;
  }
  return true;
}

void TextConverter::Finish() {
  if (finished_) return;
  finished_ = true;
  stopped_ = true;
  if (next_ <= last_line_) Store(pending(), false);
  pending_length_ = 0;
}

void BufferLines::Store(std::int64_t index, std::string_view text) {
  if (index >= kFirstTextLine && index <= kLastTextLine) buffer_[static_cast<int>(index)] = text;
}

namespace {

// Writes lines as a script file holds them, keeping blank lines back until a non-blank
// one follows, so that the output ends with the last non-blank line.
class ScriptLineWriter final : public ConvertedLines {
 public:
  explicit ScriptLineWriter(std::ostream& out) : out_(out) {}

  void Store(std::int64_t index, std::string_view text) override {
    if (text.find_first_not_of(' ') == std::string_view::npos) return;
    for (std::int64_t k = written_ + 1; k < index; ++k) Put({});
    Put(text);
    written_ = index;
  }

  bool Flush() {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
    return static_cast<bool>(out_.flush());
  }

 private:
  static constexpr std::size_t kFlushAt = 1 << 16;

  void Put(std::string_view text) {
    const std::size_t n = std::min(text.size(), LineText::kLength);
    if (n > 0) buffer_.append(text.data(), n);
    buffer_.append(LineText::kLength - n, ' ');
    buffer_ += "\r\n";
    if (buffer_.size() >= kFlushAt) {
      out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
      buffer_.clear();
    }
  }

  std::ostream& out_;
  std::string buffer_;
  std::int64_t written_ = kFirstTextLine - 1;
};

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

int ConvertFileToStream(const std::filesystem::path& path, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    err << "marquee: " << path.string() << ": is a directory\n";
    return 1;
  }
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    err << "marquee: " << path.string() << ": " << std::strerror(errno) << '\n';
    return 1;
  }
  ScriptLineWriter writer(out);
  TextConverter converter(writer, TextConverter::kUnlimited, nullptr);
  std::vector<char> chunk(1 << 16);
  for (;;) {
    const std::size_t n = std::fread(chunk.data(), 1, chunk.size(), file.get());
    if (n > 0 && !converter.Feed(std::string_view(chunk.data(), n))) break;
    if (n < chunk.size()) {
      if (std::ferror(file.get())) {
        err << "marquee: " << path.string() << ": read error\n";
        return 1;
      }
      break;
    }
  }
  converter.Finish();
  if (!writer.Flush()) {
    err << "marquee: cannot write the converted text\n";
    return 1;
  }
  return 0;
}

}  // namespace marquee
