// SETUP.DAT as outside input: any bytes parse to some settings without harm.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "startup/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  marquee::Settings settings;
  marquee::ParseSettings(std::string_view(reinterpret_cast<const char*>(data), size), settings);
  return 0;
}
