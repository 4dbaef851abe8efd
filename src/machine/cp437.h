// Code page 437 and Unicode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace marquee::cp437 {

// The Unicode code point that CP437 code `code` shows (0 shows as a blank).
char32_t ToUnicode(std::uint8_t code);
// The CP437 code that shows code point `cp`, if there is one.
std::optional<std::uint8_t> FromUnicode(char32_t cp);

// CP437 bytes as UTF-8 text.
std::string ToUtf8(std::string_view cp437_bytes);
// UTF-8 text as CP437 bytes; code points without a CP437 form are dropped, invalid
// UTF-8 bytes too.
std::string FromUtf8(std::string_view utf8);
// Decodes UTF-8 into code points (invalid bytes skipped).
std::u32string DecodeUtf8(std::string_view utf8);

}  // namespace marquee::cp437
