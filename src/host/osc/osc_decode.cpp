#include "host/osc/osc_decode.h"

#include <lo/lo.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace marquee {

namespace {

constexpr std::string_view kPrefix = "/marquee/";

struct MessageFree {
  void operator()(lo_message message) const { lo_message_free(message); }
};
using Message = std::unique_ptr<std::remove_pointer_t<lo_message>, MessageFree>;

// An argument's value as a double, for the numeric types; nullopt for any other.
// liblo's arguments lie at 4-byte boundaries only, so 64-bit values are copied out.
std::optional<double> NumericArgument(char type, const lo_arg* arg) {
  if (arg == nullptr) return std::nullopt;
  switch (type) {
    case LO_INT32: {
      std::int32_t value = 0;
      std::memcpy(&value, arg, sizeof value);
      return value;
    }
    case LO_INT64: {
      std::int64_t value = 0;
      std::memcpy(&value, arg, sizeof value);
      return static_cast<double>(value);
    }
    case LO_FLOAT: {
      float value = 0;
      std::memcpy(&value, arg, sizeof value);
      return value;
    }
    case LO_DOUBLE: {
      double value = 0;
      std::memcpy(&value, arg, sizeof value);
      return value;
    }
    default: return std::nullopt;
  }
}

// The one argument of a button: a press (true), a release (false), or not a button's
// argument (nullopt). True and False carry no data of their own.
std::optional<bool> ButtonArgument(char type, const lo_arg* arg) {
  if (type == LO_TRUE) return true;
  if (type == LO_FALSE) return false;
  const auto value = NumericArgument(type, arg);
  if (!value || std::isnan(*value)) return std::nullopt;
  return *value != 0.0;
}

// The delay's argument, rounded, when it is a number inside the delay's range.
std::optional<int> DelayArgument(char type, const lo_arg* arg) {
  const auto value = NumericArgument(type, arg);
  if (!value) return std::nullopt;
  // NaN fails both comparisons; the range is checked before the conversion to int.
  const double rounded = std::round(*value);
  if (!(rounded >= kRemoteFastestDelay && rounded <= kRemoteSlowestDelay)) return std::nullopt;
  return static_cast<int>(rounded);
}

}  // namespace

OscDecoded DecodeOscPacket(const void* data, std::size_t size) {
  if (data == nullptr || size == 0 || size > kMaxOscPacket) return OscDrop::NotOsc;
  static constexpr char kBundle[8] = {'#', 'b', 'u', 'n', 'd', 'l', 'e', '\0'};
  if (size >= sizeof kBundle && std::memcmp(data, kBundle, sizeof kBundle) == 0) {
    return OscDrop::Bundle;
  }
  // liblo reads the message from a copy of its own, so the datagram stays as it came.
  std::vector<char> bytes(static_cast<const char*>(data), static_cast<const char*>(data) + size);
  int result = 0;
  const Message message(lo_message_deserialise(bytes.data(), bytes.size(), &result));
  if (!message || result != 0) return OscDrop::NotOsc;
  // The address is the packet's first string, which the deserialiser has checked is
  // terminated inside the packet; strnlen keeps to the packet all the same.
  const std::string_view address(bytes.data(), strnlen(bytes.data(), bytes.size()));
  if (address.substr(0, kPrefix.size()) != kPrefix) return OscDrop::UnknownAddress;
  const std::string_view name = address.substr(kPrefix.size());

  const int argc = lo_message_get_argc(message.get());
  const char* types = lo_message_get_types(message.get());
  lo_arg** argv = lo_message_get_argv(message.get());
  if (argc < 0 || (argc > 0 && (types == nullptr || argv == nullptr ||
                                std::strlen(types) != static_cast<std::size_t>(argc)))) {
    return OscDrop::NotOsc;
  }

  OscRequest request;
  if (name == "status") {
    request.kind = OscRequestKind::Status;
  } else if (name == "subscribe") {
    request.kind = OscRequestKind::Subscribe;
  } else if (name == "unsubscribe") {
    request.kind = OscRequestKind::Unsubscribe;
  } else if (const auto kind = RemoteCommandByName(name)) {
    request.command.kind = *kind;
  } else {
    return OscDrop::UnknownAddress;
  }

  if (request.kind == OscRequestKind::Command && request.command.kind == RemoteCommandKind::Delay) {
    if (argc != 1) return OscDrop::WrongArguments;
    const auto delay = DelayArgument(types[0], argv[0]);
    if (!delay) return OscDrop::WrongArguments;
    request.command.delay = *delay;
    return request;
  }
  if (argc == 0) return request;
  if (argc != 1) return OscDrop::WrongArguments;
  const auto pressed = ButtonArgument(types[0], argv[0]);
  if (!pressed) return OscDrop::WrongArguments;
  if (!*pressed) return OscDrop::Released;
  return request;
}

}  // namespace marquee
