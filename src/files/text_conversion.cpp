#include "files/text_conversion.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>
#include <vector>

#include "files/string_services.h"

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
    : lines_(lines), progress_(progress), last_line_(last_line) {
  pending_.reserve(LineText::kLength);
}

void TextConverter::Store(std::string_view text, bool trim) {
  if (trim) text = TrimLeading(text);
  lines_.Store(next_, text.substr(0, LineText::kLength));
}

bool TextConverter::Feed(std::string_view bytes) {
  if (stopped_ || finished_) return false;
  for (const char byte : bytes) {
    int c = static_cast<unsigned char>(byte);
    history_[0] = history_[1];
    history_[1] = history_[2];
    history_[2] = c;
    bool show_counter_and_check = false;  // the way through step 8
    if (history_[0] == kCR && history_[1] == kLF && history_[2] == kCR) {
      // A blank source line: the paragraph ends and one blank line follows.
      Store(pending_, true);
      pending_.clear();
      next_ += 2;
      show_counter_and_check = true;
    } else {
      if (c == kCR) c = ' ';
      if (c >= ' ' && c <= '~') {
        pending_.push_back(static_cast<char>(c));
        if (pending_.size() >= LineText::kLength) {
          std::int16_t p = 0;
          RINSTR(pending_, " ", p);
          if (p > 0) {
            const auto cut = static_cast<std::size_t>(p);
            Store(std::string_view(pending_).substr(0, cut), true);
            pending_.erase(0, cut);
            ++next_;
          } else {
            Store(pending_, true);
            pending_.clear();
            ++next_;
            show_counter_and_check = true;
          }
        }
      }
    }
    if (show_counter_and_check) {
      ShowCounter();
      if (next_ > last_line_) {
        stopped_ = true;
        return false;
      }
    }
    if (progress_) {
      progress_->ShowSpinner(spinner_);
      if (spinner_ == 4) {
        ShowCounter();
        spinner_ = 1;
      } else {
        ++spinner_;
      }
      if (progress_->EscPressed()) {
        stopped_ = true;
        return false;
      }
    }
    if (next_ > last_line_) {
      stopped_ = true;
      return false;
    }
  }
  return true;
}

void TextConverter::Finish() {
  if (finished_) return;
  finished_ = true;
  stopped_ = true;
  if (next_ <= last_line_) Store(pending_, false);
  pending_.clear();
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

  bool Flush() { return static_cast<bool>(out_.flush()); }

 private:
  void Put(std::string_view text) {
    char line[LineText::kLength + 2];
    std::memset(line, ' ', LineText::kLength);
    if (!text.empty()) std::memcpy(line, text.data(), std::min(text.size(), LineText::kLength));
    line[LineText::kLength] = '\r';
    line[LineText::kLength + 1] = '\n';
    out_.write(line, sizeof line);
  }

  std::ostream& out_;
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
