// The phone page's messages as a hostile client sends them: any bytes decode to a
// command or a reason, never a crash; a command decoded carries a name that decodes
// back; and whatever bytes a status holds, its JSON is valid and reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "host/web/web_command.h"
#include "host/web/web_status.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const marquee::WebCommandDecode decoded = marquee::DecodeWebCommand(text);
  if (decoded.command.has_value() == (decoded.error != marquee::WebCommandError::None)) std::abort();
  if (decoded.command) {
    const auto name = marquee::RemoteCommandName(decoded.command->kind);
    if (marquee::RemoteCommandByName(name) != decoded.command->kind) std::abort();
    if (decoded.command->delay < marquee::kRemoteFastestDelay || decoded.command->delay > marquee::kRemoteSlowestDelay)
      std::abort();
  }
  marquee::RemoteStatus status;
  status.marker_text = std::string(text);
  status.script = std::string(text.substr(0, size / 2));
  const std::string encoded = marquee::EncodeWebStatus(status);
  const auto back = nlohmann::json::parse(encoded, nullptr, false);
  if (back.is_discarded() || !back.is_object() || back.value("type", "") != "status") std::abort();
  return 0;
}
