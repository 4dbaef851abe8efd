#include "host/osc/osc_status.h"

#include <lo/lo.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

namespace marquee {

namespace {

struct MessageFree {
  void operator()(lo_message message) const { lo_message_free(message); }
};

std::int32_t Clamp32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// OSC strings end at their first NUL; one inside a name would cut the message's string.
std::string OscString(const std::string& text) { return text.substr(0, text.find('\0')); }

}  // namespace

std::vector<std::uint8_t> EncodeOscStatus(const RemoteStatus& status) {
  const std::unique_ptr<std::remove_pointer_t<lo_message>, MessageFree> message(lo_message_new());
  if (!message) return {};
  lo_message m = message.get();
  int failed = 0;
  failed |= lo_message_add_string(m, OscString(status.screen).c_str());
  failed |= lo_message_add_string(m, OscString(status.state).c_str());
  failed |= lo_message_add_int32(m, status.showing ? 1 : 0);
  failed |= lo_message_add_int32(m, status.paused ? 1 : 0);
  failed |= lo_message_add_int32(m, status.countdown);
  failed |= lo_message_add_int32(m, status.direction);
  failed |= lo_message_add_int32(m, status.delay);
  failed |= lo_message_add_int32(m, status.lines_per_minute);
  failed |= lo_message_add_int32(m, status.words_per_minute);
  failed |= lo_message_add_int32(m, Clamp32(status.elapsed_ms));
  failed |= lo_message_add_int32(m, Clamp32(status.left_ms));
  failed |= lo_message_add_string(m, OscString(status.elapsed_text).c_str());
  failed |= lo_message_add_string(m, OscString(status.left_text).c_str());
  failed |= lo_message_add_int32(m, status.marker_line);
  failed |= lo_message_add_string(m, OscString(status.marker_text).c_str());
  failed |= lo_message_add_int32(m, status.section);
  failed |= lo_message_add_string(m, OscString(status.script).c_str());
  failed |= lo_message_add_int32(m, status.aids ? 1 : 0);
  if (failed != 0) return {};
  const std::string address(kOscStatusAddress);
  const std::size_t length = lo_message_length(m, address.c_str());
  std::vector<std::uint8_t> bytes(length);
  std::size_t written = bytes.size();
  if (lo_message_serialise(m, address.c_str(), bytes.data(), &written) == nullptr || written != length) {
    return {};
  }
  return bytes;
}

}  // namespace marquee
