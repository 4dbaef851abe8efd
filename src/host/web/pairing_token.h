// The pairing token a phone must show when the web remote listens beyond this machine:
// 128 random bits, told to the operator as a URL, checked on every request. It is the
// only thing between a studio network and the prompter, so it never goes to a log.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace marquee {

inline constexpr std::size_t kPairingTokenLength = 32;  // hex digits of 128 bits

// A new token: 16 bytes from the kernel's random source as 32 lower-case hex digits;
// "" when no random bytes could be had (then nothing may listen beyond loopback).
std::string NewPairingToken();

// True when `text` has the token's form: exactly 32 lower-case hex digits.
bool IsPairingToken(std::string_view text);

// --remote-token FILE, to keep one token across runs. A missing file is made (mode 0600,
// the new token and a newline in it). An existing one is taken only when it is a regular
// file of this user that nobody else may read or write, holding exactly a token (with or
// without one newline); anything else is refused with the reason in `error`, so that a
// token others could read, or a file that is not ours, is never used.
bool LoadOrCreateToken(const std::filesystem::path& path, std::string& token, std::string* error);

// Compares in time that depends on the length alone, so a client cannot find the token
// a digit at a time by timing the refusals.
bool TokenMatches(std::string_view a, std::string_view b);

// True for an address of this machine's own loopback (127.0.0.0/8, ::1, "localhost"):
// only there may the web remote listen without a token.
bool IsWebLoopbackAddress(std::string_view address);

}  // namespace marquee
