// The phone page's commands as the WebSocket carries them: one JSON object a text
// message, {"command":"faster"} or {"command":"delay","value":25}, with an optional
// integer "id" that the reply echoes. Decoding is pure, so that it is tested as a table
// and fuzzed on its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "host/remote/remote_command.h"

namespace marquee {

// Why a message was not a command.
enum class WebCommandError {
  None,
  NotJson,         // not JSON text (also bytes that are not UTF-8)
  NotObject,       // JSON, but not an object
  NoCommand,       // no "command" string
  UnknownCommand,  // a name no command has
  BadValue,        // "delay" without an integer 0..70, or a value given to another command
  BadId,           // an "id" that is not an integer of 64 bits
};

struct WebCommandDecode {
  std::optional<RemoteCommand> command;  // set when the message is a command
  std::optional<std::int64_t> id;        // the message's id, when it had a valid one
  WebCommandError error = WebCommandError::None;
};

// Other members of the object are ignored, so that a newer page still drives an older
// program; a repeated member counts as its last.
WebCommandDecode DecodeWebCommand(std::string_view text);

// The error's name for the log ("not-json", "unknown-command" ...).
std::string_view WebCommandErrorName(WebCommandError error);

}  // namespace marquee
