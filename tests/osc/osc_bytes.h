// OSC datagrams for the tests, made by liblo as a sender would make them.
#pragma once

#include <lo/lo.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace marquee::osc_test {

using Bytes = std::vector<std::uint8_t>;

// A message to `path` with the arguments `add` puts in (none when empty).
inline Bytes Message(const std::string& path, const std::function<void(lo_message)>& add = {}) {
  lo_message m = lo_message_new();
  if (add) add(m);
  Bytes bytes(lo_message_length(m, path.c_str()));
  std::size_t size = bytes.size();
  lo_message_serialise(m, path.c_str(), bytes.data(), &size);
  lo_message_free(m);
  bytes.resize(size);
  return bytes;
}

// liblo's arguments lie at 4-byte boundaries, its union wants 8: read them as bytes.
inline std::int32_t Int32(const lo_arg* arg) {
  std::int32_t value = 0;
  std::memcpy(&value, arg, sizeof value);
  return value;
}
inline std::string String(const lo_arg* arg) { return reinterpret_cast<const char*>(arg); }

inline Bytes Raw(const std::string& text) { return Bytes(text.begin(), text.end()); }

}  // namespace marquee::osc_test
