// Provisional: ASCII only, until the full table lands.
#include "machine/cp437.h"
namespace marquee::cp437 {
char32_t ToUnicode(std::uint8_t code) { return code >= 32 && code < 127 ? code : U' '; }
std::optional<std::uint8_t> FromUnicode(char32_t cp) { if (cp >= 32 && cp < 127) return static_cast<std::uint8_t>(cp); return std::nullopt; }
std::string ToUtf8(std::string_view s) { return std::string(s); }
std::string FromUtf8(std::string_view s) { return std::string(s); }
std::u32string DecodeUtf8(std::string_view s) { return std::u32string(s.begin(), s.end()); }
}
