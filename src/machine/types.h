// Small value types shared by the devices of the machine.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace marquee {

// Machine time in nanoseconds since the machine was switched on.
using Nanos = std::int64_t;

constexpr Nanos kMillisecond = 1'000'000;
constexpr Nanos kSecond = 1'000'000'000;

// One keystroke as the keyboard BIOS reports it: the character code (0 for keys
// without a character) and the scan code.
struct Key {
  std::uint8_t ascii = 0;
  std::uint8_t scan = 0;
  friend bool operator==(const Key&, const Key&) = default;
};

// The video adapters the machine can be built with.
enum class AdapterKind { Vga, Ega, EgaMono, Cga, Mda };

std::optional<AdapterKind> ParseAdapterKind(std::string_view name);
std::string_view AdapterKindName(AdapterKind kind);
bool IsMonochrome(AdapterKind kind);

}  // namespace marquee
