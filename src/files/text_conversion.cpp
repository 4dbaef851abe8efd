#include "files/text_conversion.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>
#include <vector>

#include "files/command_line_file.h"
#include "files/document_text.h"
#include "files/text_decoding.h"

namespace marquee {

namespace {

constexpr int kCR = 13;
constexpr int kLF = 10;

// LF and the other control characters (tabs included) are skipped. Bytes above "~" are
// the code page 437 letters and signs the decoding made.
bool IsKept(int c) { return c >= ' ' && c != 0x7F; }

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
  const std::size_t size = bytes.size();
  for (std::size_t i = 0; i < size;) {
    if (!progress_) {
      // Printable bytes that do not fill the line need none of the checks of a step
      // (without a spinner): they only join the line and the history.
      const std::size_t room = LineText::kLength - 1 - pending_length_;
      std::size_t n = 0;
      while (n < room && i + n < size && IsKept(static_cast<unsigned char>(bytes[i + n]))) ++n;
      if (n > 0) {
        std::memcpy(pending_ + pending_length_, bytes.data() + i, n);
        pending_length_ += n;
        history_[0] = n >= 2 ? static_cast<unsigned char>(bytes[i + n - 2]) : history_[1];
        history_[1] = static_cast<unsigned char>(bytes[i + n - 1]);
        last_byte_ = history_[1];
        i += n;
        if (i == size) break;
      }
    }
    const int c = static_cast<unsigned char>(bytes[i++]);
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
    if (IsKept(c)) {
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

bool TextConverter::StopOnEsc() {
  if (!progress_ || stopped_ || !progress_->EscPressed()) return false;
  stopped_ = true;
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



// A host file; one that cannot seek (a pipe) is read into memory whole.
class HostFileSource final : public TextSource {
 public:
  explicit HostFileSource(std::FILE* file) : file_(file), chunk_(1 << 16) {
    if (std::fseek(file_, 0, SEEK_SET) == 0) return;
    in_memory_ = true;
    for (;;) {
      const std::size_t n = std::fread(chunk_.data(), 1, chunk_.size(), file_);
      whole_.append(chunk_.data(), n);
      if (n < chunk_.size()) break;
    }
    failed_ = std::ferror(file_) != 0;
  }

  std::string_view Read() override {
    if (failed_) return {};
    if (in_memory_) {
      const std::string_view rest = std::string_view(whole_).substr(memory_pos_);
      const std::string_view part = rest.substr(0, chunk_.size());
      memory_pos_ += part.size();
      return part;
    }
    const std::size_t n = std::fread(chunk_.data(), 1, chunk_.size(), file_);
    if (n == 0 && std::ferror(file_)) failed_ = true;
    return {chunk_.data(), n};
  }

  bool Restart() override {
    if (in_memory_) {
      memory_pos_ = 0;
      return !failed_;
    }
    std::clearerr(file_);
    return std::fseek(file_, 0, SEEK_SET) == 0;
  }

  bool failed() const override { return failed_; }

 private:
  std::FILE* file_;
  std::vector<char> chunk_;
  bool in_memory_ = false;
  std::string whole_;
  std::size_t memory_pos_ = 0;
  bool failed_ = false;
};

}  // namespace

bool ConvertSource(TextSource& source, TextConverter& converter) {
  Utf8Check check;
  bool first_chunk = true;
  for (std::string_view chunk = source.Read(); !chunk.empty(); chunk = source.Read()) {
    if (!check.Feed(chunk)) break;
    // Telling the encoding of a long file takes a while: Esc stops the load here too,
    // before any line. From the second chunk on, so a short file reads as it always did.
    if (!first_chunk && converter.StopOnEsc()) {
      converter.Finish();
      return true;
    }
    first_chunk = false;
  }
  if (source.failed() || !source.Restart()) return false;
  TextDecoder decoder(check.Finish());
  for (std::string_view chunk = source.Read(); !chunk.empty(); chunk = source.Read()) {
    if (!converter.Feed(decoder.Decode(chunk))) break;
  }
  if (source.failed()) return false;
  if (!converter.stopped()) converter.Feed(decoder.Finish());
  converter.Finish();
  return true;
}

int ConvertFileToStream(const std::filesystem::path& path, std::ostream& out, std::ostream& err) {
  const HostFile file = OpenCommandLineFile(path, err);
  if (!file) return 1;
  HostFileSource source(file.get());
  ScriptLineWriter writer(out);
  TextConverter converter(writer, TextConverter::kUnlimited, nullptr);
  const TextOrDocumentLoad load = ConvertTextOrDocument(source, path.string(), converter);
  if (load.status == TextOrDocumentLoad::Status::kUnreadable) {
    err << "marquee: " << path.string() << ": cannot be read as text (" << load.why << ")\n";
    return 1;
  }
  if (load.status == TextOrDocumentLoad::Status::kReadFailed) {
    err << "marquee: " << path.string() << ": read error\n";
    return 1;
  }
  if (!writer.Flush()) {
    err << "marquee: cannot write the converted text\n";
    return 1;
  }
  return 0;
}

}  // namespace marquee
