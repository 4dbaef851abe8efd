// Random bytes and names where the program takes them from outside: the converter, the
// typed-name clean-up and the script-file reader must keep their promises whatever
// arrives.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <random>

#include "files/script_files.h"
#include "files/text_conversion.h"
#include "files_fixture.h"

namespace marquee {
namespace {

class CheckedLines : public ConvertedLines {
 public:
  void Store(std::int64_t index, std::string_view text) override {
    EXPECT_GT(index, last_index);
    EXPECT_GE(index, kFirstTextLine);
    EXPECT_LE(index, limit);
    EXPECT_LE(text.size(), 22u);
    for (char c : text) {
      const auto code = static_cast<unsigned char>(c);
      EXPECT_TRUE(code >= ' ' && code != 0x7F) << int{code};
    }
    last_index = index;
  }
  std::int64_t last_index = 0;
  std::int64_t limit = 0;
};

// Bytes in chunks of random sizes, as a file is read.
class ChunkedSource final : public TextSource {
 public:
  ChunkedSource(std::string_view bytes, std::function<std::size_t()> next_size)
      : bytes_(bytes), next_size_(std::move(next_size)) {}
  std::string_view Read() override {
    const std::string_view chunk = bytes_.substr(pos_, next_size_());
    pos_ += chunk.size();
    return chunk;
  }
  bool Restart() override {
    pos_ = 0;
    return true;
  }
  bool failed() const override { return false; }

 private:
  std::string_view bytes_;
  std::function<std::size_t()> next_size_;
  std::size_t pos_ = 0;
};

TEST(HostileInput, ConverterKeepsItsLinesWhateverTheBytes) {
  std::mt19937 rng(437);
  for (int round = 0; round < 300; ++round) {
    std::string bytes(rng() % 3000, '\0');
    // Any byte; mostly line ends and blanks; mostly letters; UTF-8 with accents, marks
    // and characters no mapping has.
    const int flavour = round % 4;
    static constexpr const char* kUtf8[] = {"a", " ", "\r\n", "\xC3\xA9", "\xCC\x81", "\xE2\x80\x94",
                                            "\xF0\x9F\x98\x80", "\xC2\xA0", "\xEF\xBB\xBF", "\xC5\x91"};
    for (char& b : bytes) {
      const auto r = rng();
      if (flavour == 0) b = static_cast<char>(r & 0xFF);
      else if (flavour == 1) b = "\r\n \r\nab"[r % 7];
      else b = (r % 9 == 0) ? ' ' : static_cast<char>('a' + r % 26);
    }
    if (flavour == 3) {
      const std::size_t pieces = bytes.size() / 2;
      bytes.clear();
      for (std::size_t k = 0; k < pieces; ++k) bytes += kUtf8[rng() % std::size(kUtf8)];
    }
    CheckedLines lines;
    lines.limit = kFirstTextLine + static_cast<std::int64_t>(rng() % 40);
    TextConverter converter(lines, lines.limit, nullptr);
    ChunkedSource source(bytes, [&] { return 1 + rng() % 200; });
    EXPECT_TRUE(ConvertSource(source, converter));
    EXPECT_FALSE(converter.Feed("more"));
  }
}

TEST(HostileInput, CleanTypedNameAlwaysGivesABareName) {
  std::mt19937 rng(22);
  const std::string alphabet = "AB.\\:. x";
  for (int round = 0; round < 20000; ++round) {
    std::string typed(rng() % 70, ' ');
    for (char& c : typed) c = alphabet[rng() % alphabet.size()];
    const std::string clean = CleanTypedName(typed);
    EXPECT_LE(clean.size(), 12u) << typed;
    EXPECT_EQ(clean.find('\\'), std::string::npos) << typed;
    EXPECT_TRUE(clean.empty() || clean[0] != '.') << typed;
    EXPECT_LE(std::count(clean.begin(), clean.end(), '.'), 1) << typed;
  }
}

class HostileFiles : public testing::FilesTest {};

TEST_F(HostileFiles, AnyBytesLoadAsAScriptWithoutLeavingTheTextRegion) {
  std::mt19937 rng(7);
  std::string bytes(200000, '\0');
  for (char& b : bytes) b = static_cast<char>(rng() % 5 == 0 ? '\n' : rng() & 0xFF);
  tree.File("noise.t22", bytes);
  tree.File("noise.bin", bytes);
  MapTree();
  host.idle_polls_allowed = 1 << 30;  // the conversion looks for Esc after every byte
  for (const char* name : {"NOISE.T22", "NOISE.BIN"}) {
    EXPECT_EQ(LoadScript(machine, session, name, 1), Next::StartEditor) << name;
    for (int i = kLastTextLine + 1; i <= kBufferEntries; ++i) {
      ASSERT_TRUE(session.buffer.IsBlank(i)) << name << " " << i;
    }
    EXPECT_EQ(session.editor.CurrentLine, kFirstTextLine);
    EXPECT_EQ(machine.dos.OpenFileCount(), 0);
  }
}

}  // namespace
}  // namespace marquee
