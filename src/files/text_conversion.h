// Re-flowing a plain text file into 22-character script lines, as a load does with any
// file that is not a script file: source line ends (CR LF, or a lone LF as host text
// files end their lines) become spaces, a blank source line
// ends a paragraph and leaves one blank line, lines break at the last space that fits,
// and control characters (tabs included) are dropped.
//
// The converter is pure: code page 437 bytes go in through Feed (a TextDecoder makes
// them from the file's UTF-8 or Windows-1252, see ConvertSource), lines come out through
// a ConvertedLines, and the spinner, the line counter and the check for Esc are
// callbacks (none for a batch conversion).
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

#include "script/text_buffer.h"

namespace marquee {

// Where the lines go. Every index is stored at most once, in increasing order; indices
// that are never stored stay blank. `text` has at most 22 characters.
class ConvertedLines {
 public:
  virtual ~ConvertedLines() = default;
  virtual void Store(std::int64_t index, std::string_view text) = 0;
};

// The dialog's view of a running conversion.
class ConversionProgress {
 public:
  virtual ~ConversionProgress() = default;
  // The counter: the next line to fill, counted from 1 at the first text line.
  virtual void ShowCounter(std::int64_t value) = 0;
  // The spinner at position 1..4.
  virtual void ShowSpinner(int position) = 0;
  // Reads a waiting key, if any; true when it was Esc.
  virtual bool EscPressed() = 0;
};

class TextConverter {
 public:
  static constexpr std::int64_t kUnlimited = INT64_MAX - 2;

  // Fills lines from FirstTextLine up to `last_line` (LastTextLine in the editor).
  TextConverter(ConvertedLines& lines, std::int64_t last_line, ConversionProgress* progress);

  // Converts the bytes in order. False once the conversion has stopped (Esc, or the last
  // line filled): the caller feeds no more and calls Finish.
  bool Feed(std::string_view bytes);
  // The end of the conversion (end of file, Esc or a full buffer): the unfinished line
  // is stored, untrimmed, when there is still a line for it.
  void Finish();

  // Esc looked for outside the bytes (while a long file is looked through before its
  // conversion): true, and the conversion stopped, when it was pressed. Never without
  // a progress view.
  bool StopOnEsc();

  bool stopped() const { return stopped_; }

 private:
  // One byte of the loop; false once the conversion has stopped.
  bool Step(int c);
  void Store(std::string_view text, bool trim);
  // Step 8 of the loop: the counter, and the end once the last line is filled.
  bool CounterAndRoom() {
    if (progress_) progress_->ShowCounter(next_ - 10);
    return next_ <= last_line_;
  }
  // Steps 9 and 10: the spinner, the counter every fourth byte, and the check for Esc.
  bool Progress();
  std::string_view pending() const { return {pending_, pending_length_}; }

  ConvertedLines& lines_;
  ConversionProgress* progress_;
  std::int64_t last_line_;
  std::int64_t next_ = kFirstTextLine;
  char pending_[LineText::kLength] = {};
  std::size_t pending_length_ = 0;
  int history_[2] = {-1, -1};  // the two bytes before the current one
  int last_byte_ = -1;         // the last byte fed, before line ends are made CR LF
  int spinner_ = 1;
  bool stopped_ = false;
  bool finished_ = false;
};

// Stores converted lines into the text buffer.
class BufferLines final : public ConvertedLines {
 public:
  explicit BufferLines(TextBuffer& buffer) : buffer_(buffer) {}
  void Store(std::int64_t index, std::string_view text) override;

 private:
  TextBuffer& buffer_;
};

// A text file to convert, read from its start twice: once to tell its encoding, once
// to convert it.
class TextSource {
 public:
  virtual ~TextSource() = default;
  // The next bytes; empty at the end or after a failed read (failed() then tells).
  virtual std::string_view Read() = 0;
  // Back to the first byte; false when that fails.
  virtual bool Restart() = 0;
  virtual bool failed() const = 0;
};

// Tells the source's encoding, then decodes and converts it until its end or until the
// converter stops, and finishes the conversion. False when a read failed: what was
// stored so far stays, the unfinished line is dropped.
bool ConvertSource(TextSource& source, TextConverter& converter);

// Converts the host file `path` and writes the result as a script file would hold it
// (22 characters and CR LF a line, up to the last non-blank line) to `out`. The whole
// file is converted, however long: a load keeps the first MaxTextLines lines of it.
// Returns 0, or 1 with a message on `err` when the file cannot be read or `out` fails.
int ConvertFileToStream(const std::filesystem::path& path, std::ostream& out, std::ostream& err);

}  // namespace marquee
