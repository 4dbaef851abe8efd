#include "host/web/web_command.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace marquee {

namespace {

// An integer of the JSON text, exactly: 25 and 25.0 differ (the second is refused), and
// a number beyond 64 bits is refused rather than wrapped.
std::optional<std::int64_t> JsonInteger(const nlohmann::json& value) {
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  return std::nullopt;
}

}  // namespace

WebCommandDecode DecodeWebCommand(std::string_view text) {
  WebCommandDecode out;
  // JSON text never holds a raw NUL (in a string it is escaped), and the parser would
  // take one for the end of the text and accept what comes before it.
  if (text.find('\0') != std::string_view::npos) {
    out.error = WebCommandError::NotJson;
    return out;
  }
  // No exceptions: a hostile message is an everyday event, not an exceptional one. The
  // parser refuses bytes that are not UTF-8 inside strings and anything outside them.
  const nlohmann::json message = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (message.is_discarded()) {
    out.error = WebCommandError::NotJson;
    return out;
  }
  if (!message.is_object()) {
    out.error = WebCommandError::NotObject;
    return out;
  }
  if (const auto id = message.find("id"); id != message.end()) {
    out.id = JsonInteger(*id);
    if (!out.id) {
      out.error = WebCommandError::BadId;
      return out;
    }
  }
  const auto name = message.find("command");
  if (name == message.end() || !name->is_string()) {
    out.error = WebCommandError::NoCommand;
    return out;
  }
  const auto kind = RemoteCommandByName(name->get_ref<const std::string&>());
  if (!kind) {
    out.error = WebCommandError::UnknownCommand;
    return out;
  }
  RemoteCommand command{*kind, 0};
  const auto value = message.find("value");
  if (*kind == RemoteCommandKind::Delay) {
    const auto delay = value == message.end() ? std::nullopt : JsonInteger(*value);
    if (!delay || *delay < kRemoteFastestDelay || *delay > kRemoteSlowestDelay) {
      out.error = WebCommandError::BadValue;
      return out;
    }
    command.delay = static_cast<int>(*delay);
  } else if (value != message.end()) {
    // A value where none belongs is a client that means something else; refused.
    out.error = WebCommandError::BadValue;
    return out;
  }
  out.command = command;
  return out;
}

std::string_view WebCommandErrorName(WebCommandError error) {
  switch (error) {
    case WebCommandError::None: return "none";
    case WebCommandError::NotJson: return "not-json";
    case WebCommandError::NotObject: return "not-an-object";
    case WebCommandError::NoCommand: return "no-command";
    case WebCommandError::UnknownCommand: return "unknown-command";
    case WebCommandError::BadValue: return "bad-value";
    case WebCommandError::BadId: return "bad-id";
  }
  return "unknown";
}

}  // namespace marquee
