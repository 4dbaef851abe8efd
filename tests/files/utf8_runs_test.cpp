// Utf8Runs reads whole characters by hand and leaves the rest to glibc's iconv: its
// answers must be iconv's own for every input.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "files/text_decoding.h"

namespace marquee {
namespace {

struct Reading {
  bool ok = false;
  std::u32string decoded;
  bool unfinished = false;
  // Compares the decoded characters even when both readings failed, so what was read before an
  // invalid sequence must agree too.
  bool operator==(const Reading&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Reading& r) {
  out << (r.ok ? "ok" : "invalid") << (r.unfinished ? ", unfinished" : "") << ",";
  for (const char32_t cp : r.decoded) out << " U+" << std::hex << static_cast<std::uint32_t>(cp);
  return out;
}

std::string Hex(std::string_view bytes) {
  std::string out;
  // The mask keeps the index within 0 to 15 where char is signed: \xC3 is -61, shifted -4, and
  // masked 12, which is "C".
  for (const char c : bytes) out += "0123456789ABCDEF"[(c >> 4) & 15], out += "0123456789ABCDEF"[c & 15], out += ' ';
  return out;
}

// What glibc's iconv alone makes of `run`: one call, as Utf8Runs made before it read
// anything by hand.
class IconvReader {
 public:
  // Naming the byte order keeps iconv from writing a byte-order mark first, which would count as a
  // decoded character.
  IconvReader() : cd_(iconv_open("UTF-32LE", "UTF-8")) {}
  ~IconvReader() { iconv_close(cd_); }
  IconvReader(const IconvReader&) = delete;
  IconvReader& operator=(const IconvReader&) = delete;

  Reading Read(std::string_view run, bool more) {
    // A character takes at least one byte of UTF-8 and four of UTF-32, so the output cannot run
    // out of room. The extra four keep the buffer from being empty for an empty run.
    std::vector<char> out(4 * run.size() + 4);
    char* in = const_cast<char*>(run.data());
    std::size_t in_left = run.size();
    char* o = out.data();
    std::size_t out_left = out.size();
    // Puts the descriptor back in its initial state, as one reader serves many runs.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    const bool failed = iconv(cd_, &in, &in_left, &o, &out_left) == static_cast<std::size_t>(-1);
    const int error = failed ? errno : 0;
    Reading r;
    // iconv moves o past the last byte it wrote, also when it fails, so the characters before the
    // failure are kept.
    for (const char* p = out.data(); p + 4 <= o; p += 4) {
      const auto* b = reinterpret_cast<const unsigned char*>(p);
      r.decoded.push_back(char32_t{b[0]} | char32_t{b[1]} << 8 | char32_t{b[2]} << 16 | char32_t{b[3]} << 24);
    }
    // EINVAL means that the input ends inside a sequence. A lone C3 is thus unfinished and ok if
    // more may follow, but invalid at the end of the input.
    r.unfinished = failed && error == EINVAL && more;
    r.ok = !failed || r.unfinished;
    return r;
  }

 private:
  iconv_t cd_;
};

Reading ReadByRuns(std::string_view run, bool more) {
  // A new Utf8Runs for each run, so an unfinished sequence does not carry over into the next.
  Utf8Runs runs;
  Reading r;
  r.ok = runs.Decode(run, more, r.decoded);
  r.unfinished = runs.unfinished();
  return r;
}

// Needs cp to be 0x80 or more, as there is no one-byte form here. U+00E9 gives C0 | 3 = C3 and 80
// | 29 = A9.
std::string Utf8(char32_t cp) {
  std::string s;
  if (cp < 0x800) {
    s += static_cast<char>(0xC0 | cp >> 6);
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | cp >> 12);
    s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | cp >> 18);
    s += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
  }
  s += static_cast<char>(0x80 | (cp & 0x3F));
  return s;
}

TEST(Utf8Runs, ReadsEveryCharacterAboveAsciiAsIconvDoes) {
  std::string all;
  for (char32_t cp = 0x80; cp <= 0x10FFFF; ++cp) {
    if (cp < 0xD800 || cp > 0xDFFF) all += Utf8(cp);
  }
  IconvReader iconv_reader;
  const Reading expected = iconv_reader.Read(all, false);
  ASSERT_TRUE(expected.ok);
  // All code points up to U+10FFFF, less the 0x80 of ASCII and the 0x800 surrogates, which UTF-8
  // does not encode.
  ASSERT_EQ(expected.decoded.size(), 0x110000u - 0x80 - 0x800);
  // EXPECT_EQ would print both readings on a failure, over a million characters each.
  EXPECT_TRUE(ReadByRuns(all, false) == expected);
}

// Every lead byte, then up to three bytes at the edges of the ranges the second byte
// may take (overlong forms, surrogates, above U+10FFFF) and of trail bytes.
TEST(Utf8Runs, TellsEveryValidInvalidAndCutSequenceAsIconvDoes) {
  const unsigned char second[] = {0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1,
                                  0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
  const unsigned char trail[] = {0x41, 0x7F, 0x80, 0xBF, 0xC0};
  std::vector<std::string> sequences;
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    const std::string one(1, static_cast<char>(lead));
    sequences.push_back(one);
    for (const unsigned char b : second) {
      const std::string two = one + static_cast<char>(b);
      sequences.push_back(two);
      for (const unsigned char c : trail) {
        const std::string three = two + static_cast<char>(c);
        sequences.push_back(three);
        for (const unsigned char d : trail) sequences.push_back(three + static_cast<char>(d));
      }
    }
  }
  IconvReader iconv_reader;
  const std::string e_acute = "\xC3\xA9";
  for (const std::string& s : sequences) {
    // Between two letters a cut sequence is no longer at the end: E2 82 alone may be unfinished,
    // but before C3 it is invalid. The letters also show that reading goes on correctly around s.
    for (const std::string& run : {s, e_acute + s + e_acute}) {
      for (const bool more : {false, true}) {
        const Reading expected = iconv_reader.Read(run, more);
        ASSERT_EQ(ReadByRuns(run, more), expected) << Hex(run) << (more ? "(more may follow)" : "");
      }
      Utf8Check check;
      check.Feed(run);
      // Utf8Check sees the whole input, so it is held against the reading with nothing more to
      // follow, where a cut sequence is invalid.
      ASSERT_EQ(check.Finish() == TextEncoding::Utf8, iconv_reader.Read(run, false).ok) << Hex(run);
    }
  }
}

}  // namespace
}  // namespace marquee
