// Typed file names as outside input: the clean-up and the split of a chosen name.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/script_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view typed(reinterpret_cast<const char*>(data), size);
  const std::string clean = marquee::CleanTypedName(typed);
  if (clean.size() > 12) __builtin_trap();
  marquee::SplitChosenName(typed);
  marquee::ScriptFileName(clean);
  return 0;
}
