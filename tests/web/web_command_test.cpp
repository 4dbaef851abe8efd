// The WebSocket's messages decoded into commands, and the status and replies encoded.
#include "host/web/web_command.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "host/web/web_status.h"

namespace marquee {
namespace {

struct Case {
  std::string text;
  WebCommandError error;
  RemoteCommand command;  // when error is None
  std::optional<std::int64_t> id;
};

TEST(WebCommand, DecodesCommandsAndRefusesAllElse) {
  using K = RemoteCommandKind;
  using E = WebCommandError;
  const Case cases[] = {
      {R"({"command":"faster"})", E::None, {K::Faster, 0}, std::nullopt},
      {R"({"command":"go","id":7})", E::None, {K::Go, 0}, 7},
      {R"({"id":-3,"command":"leave"})", E::None, {K::Leave, 0}, -3},
      {R"({"command":"delay","value":25})", E::None, {K::Delay, 25}, std::nullopt},
      {R"({"command":"delay","value":0})", E::None, {K::Delay, 0}, std::nullopt},
      {R"({"command":"delay","value":70})", E::None, {K::Delay, 70}, std::nullopt},
      {R"( {"command" : "aids", "from":"a newer page"} )", E::None, {K::Aids, 0}, std::nullopt},
      {R"({"command":"slower","command":"next"})", E::None, {K::Next, 0}, std::nullopt},
      {"", E::NotJson, {}, std::nullopt},
      {"{", E::NotJson, {}, std::nullopt},
      {R"({"command":"go"} trailing)", E::NotJson, {}, std::nullopt},
      {"{\"command\":\"go\xff\"}", E::NotJson, {}, std::nullopt},
      {"{\"command\":\"\xc3\x28\"}", E::NotJson, {}, std::nullopt},
      {std::string("{\"command\":\"go\"}\0", 17), E::NotJson, {}, std::nullopt},
      {std::string("{\"command\":\"go\"}\0{\"command\":\"leave\"}", 36), E::NotJson, {}, std::nullopt},
      {std::string("{\"command\":\"go\0\"}", 17), E::NotJson, {}, std::nullopt},
      {R"("go")", E::NotObject, {}, std::nullopt},
      {R"(["go"])", E::NotObject, {}, std::nullopt},
      {"null", E::NotObject, {}, std::nullopt},
      {R"({})", E::NoCommand, {}, std::nullopt},
      {R"({"command":3})", E::NoCommand, {}, std::nullopt},
      {R"({"command":null,"id":1})", E::NoCommand, {}, 1},
      {R"({"command":"jump","id":5})", E::UnknownCommand, {}, 5},
      {R"({"command":"GO"})", E::UnknownCommand, {}, std::nullopt},
      {R"({"command":"go "})", E::UnknownCommand, {}, std::nullopt},
      {R"({"command":""})", E::UnknownCommand, {}, std::nullopt},
      {R"({"command":"delay"})", E::BadValue, {}, std::nullopt},
      {R"({"command":"delay","value":"25"})", E::BadValue, {}, std::nullopt},
      {R"({"command":"delay","value":25.0})", E::BadValue, {}, std::nullopt},
      {R"({"command":"delay","value":-1})", E::BadValue, {}, std::nullopt},
      {R"({"command":"delay","value":71})", E::BadValue, {}, std::nullopt},
      {R"({"command":"delay","value":4294967321})", E::BadValue, {}, std::nullopt},
      {R"({"command":"delay","value":true})", E::BadValue, {}, std::nullopt},
      {R"({"command":"faster","value":3})", E::BadValue, {}, std::nullopt},
      {R"({"command":"go","id":"7"})", E::BadId, {}, std::nullopt},
      {R"({"command":"go","id":1.5})", E::BadId, {}, std::nullopt},
      {R"({"command":"go","id":18446744073709551615})", E::BadId, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const WebCommandDecode decoded = DecodeWebCommand(c.text);
    EXPECT_EQ(WebCommandErrorName(decoded.error), WebCommandErrorName(c.error));
    EXPECT_EQ(decoded.command.has_value(), c.error == E::None);
    if (decoded.command) {
      EXPECT_EQ(*decoded.command, c.command);
    }
    EXPECT_EQ(decoded.id, c.id);
  }
}

TEST(WebCommand, EveryCommandByItsName) {
  for (const RemoteCommandKind kind : kAllRemoteCommands) {
    const std::string name(RemoteCommandName(kind));
    std::string text = R"({"command":")" + name + "\"";
    if (kind == RemoteCommandKind::Delay) text += R"(,"value":12)";
    text += "}";
    const WebCommandDecode decoded = DecodeWebCommand(text);
    ASSERT_TRUE(decoded.command) << text;
    EXPECT_EQ(decoded.command->kind, kind) << text;
  }
}

TEST(WebStatus, EveryFieldByItsName) {
  RemoteStatus status;
  status.screen = "display";
  status.state = "scrolling";
  status.showing = true;
  status.paused = false;
  status.countdown = 2;
  status.direction = -1;
  status.delay = 25;
  status.lines_per_minute = 68;
  status.words_per_minute = 120;
  status.elapsed_ms = 83000;
  status.left_ms = 296000;
  status.elapsed_text = "0:01:23";
  status.left_text = "4:56";
  status.marker_line = 12;
  status.marker_text = "Caf\xc3\xa9 \"quoted\"";
  status.section = 3;
  status.script = "NEWS.T22";
  status.aids = true;
  const auto json = nlohmann::json::parse(EncodeWebStatus(status));
  const nlohmann::json expected = {
      {"type", "status"},          {"screen", "display"},      {"state", "scrolling"},
      {"showing", true},           {"paused", false},          {"countdown", 2},
      {"direction", -1},           {"delay", 25},              {"lines_per_minute", 68},
      {"words_per_minute", 120},   {"elapsed_ms", 83000},      {"left_ms", 296000},
      {"elapsed_text", "0:01:23"}, {"left_text", "4:56"},      {"marker_line", 12},
      {"marker_text", "Caf\xc3\xa9 \"quoted\""},               {"section", 3},
      {"script", "NEWS.T22"},      {"aids", true}};
  EXPECT_EQ(json, expected);
}

TEST(WebStatus, BytesThatAreNotUtf8StillMakeValidJson) {
  RemoteStatus status;
  status.script = "BAD\xff\xfe.T22";
  status.marker_text = "a\xc3";
  const auto json = nlohmann::json::parse(EncodeWebStatus(status), nullptr, false);
  ASSERT_FALSE(json.is_discarded());
  EXPECT_EQ(json["script"], "BAD\xef\xbf\xbd\xef\xbf\xbd.T22");
  EXPECT_EQ(json["marker_text"], "a\xef\xbf\xbd");
}

TEST(WebStatus, Replies) {
  EXPECT_EQ(nlohmann::json::parse(EncodeWebAck(42)), (nlohmann::json{{"type", "ack"}, {"id", 42}}));
  EXPECT_EQ(nlohmann::json::parse(EncodeWebDropped(-9, "rate")),
            (nlohmann::json{{"type", "dropped"}, {"id", -9}, {"reason", "rate"}}));
}

}  // namespace
}  // namespace marquee
