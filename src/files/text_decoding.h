// The characters of a text file, as code page 437 bytes for the conversion into script
// lines. A file that is valid UTF-8 (with or without a byte-order mark) is read as
// UTF-8; any other file as Windows-1252, which also covers Latin-1. Each character
// becomes what Cp437Transliteration gives for it; a combining accent joins the letter
// before it (e + U+0301 → é). ASCII bytes pass unchanged, control characters too: the
// conversion decides what line ends and tabs mean.
//
// Telling the encoding needs the whole file, so a source is read twice: once through a
// Utf8Check, once through a TextDecoder. Both read in chunks of any size; a character
// may be split between two chunks.
#pragma once

#include <iconv.h>

#include <string>
#include <string_view>
#include <vector>

#include "files/cp437_transliteration.h"

namespace marquee {

enum class TextEncoding { Utf8, Windows1252 };

// The UTF-8 decoding of the bytes above 0x7F, which in UTF-8 are always whole runs of
// multi-byte sequences (glibc's iconv: overlong forms, surrogates and code points above
// U+10FFFF are invalid).
class Utf8Runs {
 public:
  Utf8Runs();
  ~Utf8Runs();
  Utf8Runs(const Utf8Runs&) = delete;
  Utf8Runs& operator=(const Utf8Runs&) = delete;

  // Decodes one run of bytes above 0x7F (after what an earlier call left unfinished)
  // into `out`. `more` says whether the next chunk may continue the run; without it an
  // unfinished sequence is invalid. False at the first invalid sequence; `out` then
  // holds the characters before it and the rest of the run is skipped.
  bool Decode(std::string_view run, bool more, std::u32string& out);
  bool unfinished() const { return !carry_.empty(); }
  void Reset() { carry_.clear(); }

 private:
  iconv_t from_utf8_;
  std::string carry_;  // an incomplete sequence at the end of the last chunk
  std::string joined_;
  std::vector<char> scratch_;
};

// Whether a whole source is valid UTF-8.
class Utf8Check {
 public:
  // False once the bytes so far cannot be UTF-8: the caller may stop reading.
  bool Feed(std::string_view chunk);
  // At the end of the source: the encoding to read it in.
  TextEncoding Finish();

 private:
  Utf8Runs runs_;
  std::u32string decoded_;
  bool invalid_ = false;
};

class TextDecoder {
 public:
  explicit TextDecoder(TextEncoding encoding);

  // The code page 437 bytes of `chunk`. The last byte may be held back until the next
  // call (an accent in the next chunk may still change it). The view lives until the
  // next call.
  std::string_view Decode(std::string_view chunk);
  // What is held back, at the end of the source.
  std::string_view Finish();

 private:
  void Emit(char32_t cp);
  void DecodeHighRun(std::string_view run, bool at_chunk_end);

  TextEncoding encoding_;
  Cp437Transliteration translit_;
  Utf8Runs runs_;
  std::u32string decoded_;
  std::string out_;
  // The code point behind the last byte of out_ when that byte alone stands for it, a
  // letter an accent may still change; 0 otherwise.
  char32_t last_base_ = 0;
  bool at_start_ = true;
  char32_t windows_1252_[128] = {};  // bytes 0x80..0xFF; 0 where the code page has none
};

}  // namespace marquee
