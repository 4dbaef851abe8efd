#include "files/text_decoding.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace marquee {

namespace {

const iconv_t kNoConversion = reinterpret_cast<iconv_t>(-1);
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The end of the run of bytes below 0x80 that starts at `from`.
std::size_t AsciiEnd(std::string_view s, std::size_t from) {
  std::size_t i = from;
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, s.data() + i, sizeof word);
    if (word & 0x8080808080808080ull) break;
  }
  while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
  return i;
}

std::size_t HighEnd(std::string_view s, std::size_t from) {
  std::size_t i = from;
  while (i < s.size() && static_cast<unsigned char>(s[i]) >= 0x80) ++i;
  return i;
}

// The length of the well-formed UTF-8 sequence of one character above 0x7F at the start
// of `s`, with its code point in `cp`; 0 when `s` does not start with a whole one (a
// stray byte, an overlong form, a surrogate, a code point above U+10FFFF, a sequence cut
// short). These are exactly the sequences glibc's decoder reads as a character.
[[gnu::always_inline]] inline std::size_t WellFormedSequence(std::string_view s, char32_t& cp) {
  if (s.size() < 2) return 0;
  const auto* b = reinterpret_cast<const unsigned char*>(s.data());
  const auto trail = [](unsigned char c) { return (c & 0xC0) == 0x80; };
  if (b[0] >= 0xC2 && b[0] <= 0xDF) {
    if (!trail(b[1])) return 0;
    cp = (char32_t{b[0]} & 0x1F) << 6 | (b[1] & 0x3F);
    return 2;
  }
  if (b[0] >= 0xE0 && b[0] <= 0xEF) {
    // The second byte's range rules out the overlong forms (E0) and the surrogates (ED).
    const unsigned char low = b[0] == 0xE0 ? 0xA0 : 0x80;
    const unsigned char high = b[0] == 0xED ? 0x9F : 0xBF;
    if (s.size() < 3 || b[1] < low || b[1] > high || !trail(b[2])) return 0;
    cp = (char32_t{b[0]} & 0x0F) << 12 | (char32_t{b[1]} & 0x3F) << 6 | (b[2] & 0x3F);
    return 3;
  }
  if (b[0] >= 0xF0 && b[0] <= 0xF4) {
    // Overlong forms (F0) and code points above U+10FFFF (F4) are ruled out the same way.
    const unsigned char low = b[0] == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = b[0] == 0xF4 ? 0x8F : 0xBF;
    if (s.size() < 4 || b[1] < low || b[1] > high || !trail(b[2]) || !trail(b[3])) return 0;
    cp = (char32_t{b[0]} & 0x07) << 18 | (char32_t{b[1]} & 0x3F) << 12 | (char32_t{b[2]} & 0x3F) << 6 |
         (b[3] & 0x3F);
    return 4;
  }
  return 0;
}

char32_t LittleEndian32(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return char32_t{b[0]} | (char32_t{b[1]} << 8) | (char32_t{b[2]} << 16) | (char32_t{b[3]} << 24);
}

}  // namespace

Utf8Runs::Utf8Runs() : from_utf8_(iconv_open("UTF-32LE", "UTF-8")) {}

Utf8Runs::~Utf8Runs() {
  if (from_utf8_ != kNoConversion) iconv_close(from_utf8_);
}

bool Utf8Runs::Decode(std::string_view run, bool more, std::u32string& out) {
  if (from_utf8_ == kNoConversion) return false;
  if (!carry_.empty()) {
    joined_.assign(carry_).append(run);
    carry_.clear();
    run = joined_;
  }
  // Whole well-formed characters are read here: iconv would give the same code points
  // for them, and it reads each character on its own, so only what follows the first
  // other sequence needs it (most runs are one accented letter; a call each was most of
  // the time of converting accented text).
  char32_t cp = 0;
  while (const std::size_t length = WellFormedSequence(run, cp)) {
    out.push_back(cp);
    run.remove_prefix(length);
  }
  if (run.empty()) return true;
  // Each input byte gives at most one code point of four bytes.
  scratch_.resize(4 * run.size());
  char* in = const_cast<char*>(run.data());
  std::size_t in_left = run.size();
  char* o = scratch_.data();
  std::size_t out_left = scratch_.size();
  iconv(from_utf8_, nullptr, nullptr, nullptr, nullptr);
  const std::size_t result = iconv(from_utf8_, &in, &in_left, &o, &out_left);
  const int error = result == static_cast<std::size_t>(-1) ? errno : 0;
  for (const char* p = scratch_.data(); p + 4 <= o; p += 4) out.push_back(LittleEndian32(p));
  if (error == 0) return true;
  if (error == EINVAL && more) {
    // A sequence the next chunk may finish (at most three bytes).
    carry_.assign(in, in_left);
    return true;
  }
  return false;
}

bool Utf8Check::Feed(std::string_view chunk) {
  if (invalid_) return false;
  std::size_t i = 0;
  if (!runs_.unfinished()) {
    // ASCII and whole characters (all of a valid file but a character split between
    // two chunks) are checked by hand. From the first other sequence on, the rest goes
    // through Decode: iconv reads each character on its own, so what came before it
    // does not change its verdict.
    char32_t cp = 0;
    for (;;) {
      i = AsciiEnd(chunk, i);
      if (i == chunk.size()) return true;
      const std::size_t length = WellFormedSequence(chunk.substr(i), cp);
      if (length == 0) break;
      i += length;
    }
  }
  while (i < chunk.size()) {
    const std::size_t high = AsciiEnd(chunk, i);
    if (high > i && runs_.unfinished()) {
      invalid_ = true;  // a sequence cut short by an ASCII byte
      return false;
    }
    if (high == chunk.size()) break;
    const std::size_t end = HighEnd(chunk, high);
    std::string_view run = chunk.substr(high, end - high);
    if (!runs_.unfinished()) {
      // What Decode would read by hand needs no decoding to be known valid.
      char32_t cp = 0;
      while (const std::size_t length = WellFormedSequence(run, cp)) run.remove_prefix(length);
    }
    i = end;
    if (run.empty()) continue;
    decoded_.clear();
    if (!runs_.Decode(run, end == chunk.size(), decoded_)) {
      invalid_ = true;
      return false;
    }
  }
  return true;
}

TextEncoding Utf8Check::Finish() {
  return invalid_ || runs_.unfinished() ? TextEncoding::Windows1252 : TextEncoding::Utf8;
}

TextDecoder::TextDecoder(TextEncoding encoding) : encoding_(encoding) {
  if (encoding_ != TextEncoding::Windows1252) return;
  // Five bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) have no character in Windows-1252.
  const iconv_t from_1252 = iconv_open("UTF-32LE", "WINDOWS-1252");
  if (from_1252 == kNoConversion) return;
  for (int b = 0x80; b <= 0xFF; ++b) {
    char byte = static_cast<char>(b);
    char* in = &byte;
    std::size_t in_left = 1;
    char out[4];
    char* o = out;
    std::size_t out_left = sizeof out;
    if (iconv(from_1252, &in, &in_left, &o, &out_left) != static_cast<std::size_t>(-1) &&
        o == out + 4) {
      windows_1252_[b - 0x80] = LittleEndian32(out);
    }
  }
  iconv_close(from_1252);
}

void TextDecoder::Emit(char32_t cp) {
  const std::string_view bytes = cp == 0 ? std::string_view(" ") : translit_.Map(cp);
  // Only a character that gives no bytes can be a mark (the look-up of its category is
  // the slower one).
  if (bytes.empty() && Cp437Transliteration::IsCombiningMark(cp)) {
    // An accent joins the letter before it when code page 437 has the composed
    // letter; otherwise it is dropped and the letter stays as it is.
    if (last_base_ != 0) {
      if (const unsigned char code = translit_.Compose(last_base_, cp)) {
        out_.back() = static_cast<char>(code);
        last_base_ = 0;
      }
    }
    return;
  }
  if (bytes.size() == 1) {
    out_ += bytes[0];
    last_base_ = cp;
  } else {
    out_.append(bytes);
    last_base_ = 0;
  }
}

void TextDecoder::DecodeHighRun(std::string_view run, bool at_chunk_end) {
  decoded_.clear();
  if (encoding_ == TextEncoding::Windows1252) {
    for (const char c : run) decoded_.push_back(windows_1252_[static_cast<unsigned char>(c) - 0x80]);
  } else if (!runs_.Decode(run, at_chunk_end, decoded_)) {
    // Only in a source that changed since its check: what cannot be read is unknown.
    decoded_.push_back(0);
    runs_.Reset();
  }
  for (const char32_t cp : decoded_) Emit(cp);
}

std::string_view TextDecoder::Decode(std::string_view chunk) {
  // What was held back goes first.
  if (last_base_ != 0) {
    const char held = out_.back();
    out_.assign(1, held);
  } else {
    out_.clear();
  }
  if (at_start_ && !chunk.empty()) {
    if (chunk.substr(0, kByteOrderMark.size()) == kByteOrderMark) chunk.remove_prefix(kByteOrderMark.size());
    at_start_ = false;
  }
  std::size_t i = 0;
  while (i < chunk.size()) {
    const std::size_t high = AsciiEnd(chunk, i);
    if (high > i) {
      if (runs_.unfinished()) {  // cut short: only in a source that changed since its check
        runs_.Reset();
        Emit(0);
      }
      out_.append(chunk.data() + i, high - i);
      last_base_ = static_cast<unsigned char>(chunk[high - 1]);
    }
    if (high == chunk.size()) break;
    if (encoding_ == TextEncoding::Utf8 && !runs_.unfinished()) {
      // The usual case, a whole character, without the detour through decoded_.
      char32_t cp = 0;
      if (const std::size_t length = WellFormedSequence(chunk.substr(high), cp)) {
        Emit(cp);
        i = high + length;
        continue;
      }
    }
    const std::size_t end = HighEnd(chunk, high);
    DecodeHighRun(chunk.substr(high, end - high), end == chunk.size());
    i = end;
  }
  std::string_view ready = out_;
  if (last_base_ != 0) ready.remove_suffix(1);
  return ready;
}

std::string_view TextDecoder::Finish() {
  const bool held = last_base_ != 0;
  out_.erase(0, held ? out_.size() - 1 : out_.size());
  last_base_ = 0;
  // A sequence the source ends inside (only in a source that changed since its check).
  if (runs_.unfinished()) {
    runs_.Reset();
    out_ += ' ';
  }
  return out_;
}

}  // namespace marquee
