// The headless script as outside input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  marquee::Script script;
  std::string error;
  marquee::ParseScript("fuzz", std::string(reinterpret_cast<const char*>(data), size), script, &error);
  return 0;
}
