// SETUP.DAT: seven signed 16-bit integers on one text line, each written as a sign
// position (blank or "-"), its digits and one blank, the line ended by CR LF. Reading
// accepts what a hand editor may leave there (commas, several blanks, several lines)
// and falls back to the defaults whenever the file does not give seven valid values.
#include "startup/settings.h"

#include "machine/file_replacement.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace marquee {

namespace {

constexpr const char* kSettingsFileName = "SETUP.DAT";

// Digits beyond this make a value out of range whatever follows; stopping here keeps
// the accumulator from overflowing on a field of a thousand digits.
constexpr long kValueCeiling = 100000;

// How much of SETUP.DAT is read at most.
constexpr std::size_t kMostBytesRead = 4096;

// The seven values in file order.
std::array<std::int16_t*, 7> Fields(Settings& s) {
  return {&s.JoystickControl, &s.DefaultDelay, &s.RegularMirror, &s.TextColor,
          &s.BackColor,       &s.Spare1,       &s.Spare2};
}
std::array<std::int16_t, 7> Values(const Settings& s) {
  return {s.JoystickControl, s.DefaultDelay, s.RegularMirror, s.TextColor,
          s.BackColor,       s.Spare1,       s.Spare2};
}

void ApplyDefaults(Settings& s) {
  s.JoystickControl = 0;
  s.DefaultDelay = 30;
  s.RegularMirror = 1;
  s.TextColor = 15;
  s.BackColor = 0;
}

// Reads the fields of SETUP.DAT one after the other.
class FieldReader {
 public:
  explicit FieldReader(std::streambuf& in) : in_(in) {}

  // The next value, or false when the file ends before it or it is out of range.
  bool Next(std::int16_t& value) {
    SkipBlanks();
    if (AtEnd()) return false;
    const bool in_range = ReadNumberAtStart(value);
    while (!AtEnd() && !EndsField(Peek())) Advance();
    ConsumeTerminator();
    return in_range;
  }

 private:
  bool AtEnd() const { return in_.sgetc() == std::char_traits<char>::eof(); }
  char Peek() const { return std::char_traits<char>::to_char_type(in_.sgetc()); }
  void Advance() { in_.sbumpc(); }
  static bool EndsField(char c) { return c == ' ' || c == ',' || c == '\r' || c == '\n'; }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  void SkipBlanks() {
    while (!AtEnd() && Peek() == ' ') Advance();
  }

  // The number the field begins with (0 when it begins with none); false when it lies
  // outside the 16-bit range. The rest of the field is left for the caller to skip.
  bool ReadNumberAtStart(std::int16_t& value) {
    bool negative = false;
    if (!AtEnd() && (Peek() == '-' || Peek() == '+')) {
      negative = Peek() == '-';
      Advance();
    }
    long magnitude = 0;
    while (!AtEnd() && IsDigit(Peek())) {
      if (magnitude <= kValueCeiling) magnitude = magnitude * 10 + (Peek() - '0');
      Advance();
    }
    const long number = negative ? -magnitude : magnitude;
    const bool in_range = number >= -32768 && number <= 32767;
    if (in_range) value = static_cast<std::int16_t>(number);
    return in_range;
  }

  // The field has ended at a blank, a comma, a line end or the end of the file. A comma
  // or line end that follows after blanks still closes this field, not the next one.
  void ConsumeTerminator() {
    SkipBlanks();
    if (AtEnd()) return;
    const char c = Peek();
    if (c == ',') {
      Advance();
    } else if (c == '\r') {
      Advance();
      if (!AtEnd() && Peek() == '\n') Advance();
    } else if (c == '\n') {
      // A line end written by an editor that leaves out the carriage return.
      Advance();
    }
  }

  std::streambuf& in_;
};

bool ParseStream(std::streambuf& in, Settings& settings) {
  FieldReader reader(in);
  for (std::int16_t* field : Fields(settings)) {
    std::int16_t value = 0;
    if (!reader.Next(value)) return false;
    *field = value;
  }
  return true;
}

// SETUP.DAT in `dir`: the entry of that name, or one whose name differs only in case,
// so that a hand-copied "setup.dat" is read and then replaced rather than doubled.
std::filesystem::path SettingsPathIn(const std::filesystem::path& dir) {
  std::error_code ec;
  const auto exact = dir / kSettingsFileName;
  if (std::filesystem::exists(exact, ec)) return exact;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    std::string name = entry.path().filename().string();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name == kSettingsFileName) return entry.path();
  }
  return exact;
}

std::filesystem::path SettingsPathInCurrentDirectory() { return SettingsPathIn("."); }

}  // namespace

bool ParseSettings(std::string_view bytes, Settings& settings) {
  std::stringbuf in(std::string(bytes), std::ios::in);
  return ParseStream(in, settings);
}

std::string FormatSettings(const Settings& settings) {
  std::string out;
  for (const std::int16_t value : Values(settings)) {
    const int v = value;
    out += v < 0 ? '-' : ' ';
    out += std::to_string(v < 0 ? -v : v);
    out += ' ';
  }
  out += "\r\n";
  return out;
}

bool ReadSettingsFile(const std::filesystem::path& path, Settings& settings) {
  bool ok = false;
  std::error_code ec;
  // Something other than a file under that name (a directory, a device) is a failed
  // read like any other; so is a read error half-way.
  if (std::filesystem::is_regular_file(path, ec)) {
    std::ifstream in(path, std::ios::binary);
    // Seven values, however generously spaced, fit in far fewer bytes: the rest of a
    // huge file is never read, as if the file ended there.
    std::string head(kMostBytesRead, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    ok = !in.bad() && ParseSettings(head, settings);
  }
  if (!ok) ApplyDefaults(settings);
  return ok;
}

bool WriteSettingsFile(const std::filesystem::path& path, const Settings& settings) {
  // Written as a script is saved: to a new hidden temporary file that takes the old
  // file's place only once it is whole, so a full disk or a failing device leaves the
  // settings of the last good save, and no file of the user's is touched on the way.
  namespace replacement = file_replacement;
  std::error_code ec;
  const std::filesystem::path target = replacement::ResolveTarget(path, ec);
  if (ec || std::filesystem::is_directory(target, ec)) return false;
  std::uint64_t counter = replacement::RandomCounter();
  std::filesystem::path temp;
  std::FILE* f = replacement::CreateTemporary(target.parent_path(), counter, temp, ec);
  if (!f) return false;
  const std::string bytes = FormatSettings(settings);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const bool flushed = std::fflush(f) == 0;
  const bool closed = std::fclose(f) == 0;
  if (written && flushed && closed && !replacement::PutInPlace(temp, target)) return true;
  std::filesystem::remove(temp, ec);
  return false;
}

void ReadSettings(Settings& settings) {
  ReadSettingsFile(SettingsPathInCurrentDirectory(), settings);
}

bool WriteSettings(const Settings& settings) {
  return WriteSettingsFile(SettingsPathInCurrentDirectory(), settings);
}

}  // namespace marquee
