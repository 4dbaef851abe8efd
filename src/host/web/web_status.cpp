#include "host/web/web_status.h"

#include <nlohmann/json.hpp>

namespace marquee {

namespace {

std::string Dump(const nlohmann::json& object) {
  return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string EncodeWebStatus(const RemoteStatus& status) {
  nlohmann::json object = {
      {"type", "status"},
      {"screen", status.screen},
      {"state", status.state},
      {"showing", status.showing},
      {"paused", status.paused},
      {"countdown", status.countdown},
      {"direction", status.direction},
      {"delay", status.delay},
      {"lines_per_minute", status.lines_per_minute},
      {"words_per_minute", status.words_per_minute},
      {"elapsed_ms", status.elapsed_ms},
      {"left_ms", status.left_ms},
      {"elapsed_text", status.elapsed_text},
      {"left_text", status.left_text},
      {"marker_line", status.marker_line},
      {"marker_text", status.marker_text},
      {"section", status.section},
      {"script", status.script},
      {"aids", status.aids},
  };
  return Dump(object);
}

std::string EncodeWebAck(std::int64_t id) { return Dump({{"type", "ack"}, {"id", id}}); }

std::string EncodeWebDropped(std::int64_t id, std::string_view reason) {
  return Dump({{"type", "dropped"}, {"id", id}, {"reason", std::string(reason)}});
}

}  // namespace marquee
