#include "host/headless/script.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "machine/bios_keys.h"
#include "machine/cp437.h"

namespace marquee {

namespace {

bool ParseNumber(std::string_view s, std::int64_t& out) {
  if (s.empty()) return false;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc{} && ptr == s.data() + s.size() && out >= 0;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::vector<InputEvent> KeysForText(std::string_view utf8) {
  std::vector<InputEvent> keys;
  for (char c : cp437::FromUtf8(utf8)) {
    keys.push_back(KeyPress{KeyForTypedCode(static_cast<std::uint8_t>(c))});
  }
  return keys;
}

}  // namespace

bool ParseScript(const std::string& file_name, const std::string& text, Script& script,
                 std::string* error) {
  script.file = file_name;
  script.commands.clear();
  std::istringstream in(text);
  std::string raw;
  int line_no = 0;
  auto fail = [&](const std::string& what) {
    if (error) *error = file_name + ":" + std::to_string(line_no) + ": " + what;
    return false;
  };
  // The script's own machine time, as the headless host lets it pass: each command comes
  // a pace (and the waits before it) after the one before, each key of `type` too.
  std::int64_t pace = kDefaultPaceMilliseconds;
  std::int64_t waits = 0;
  std::int64_t total = 0;
  auto add_gaps = [&](const ScriptCommand& cmd) {
    const std::int64_t gaps = cmd.kind == ScriptCommand::Kind::Input
                                  ? static_cast<std::int64_t>(cmd.input.size())
                                  : 1;
    const std::int64_t room = kMaxScriptTotalMilliseconds - total - waits;
    if (room < 0 || (pace != 0 && gaps > room / pace)) return false;
    total += waits + pace * gaps;
    waits = 0;
    return true;
  };
  while (std::getline(in, raw)) {
    ++line_no;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::string_view line = raw;
    // Leading blanks are skipped; a line whose first non-blank is "#" is a comment.
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty() || line.front() == '#') continue;
    const auto space = line.find(' ');
    const std::string_view word = line.substr(0, space);
    // The argument keeps its blanks for type and burst: everything after one blank.
    const std::string_view rest = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
    ScriptCommand cmd;
    cmd.line = line_no;
    if (word == "key") {
      const auto name = Trim(rest);
      auto key = KeyForName(name);
      if (!key) return fail("unknown key name '" + std::string(name) + "'");
      cmd.kind = ScriptCommand::Kind::Input;
      cmd.input.push_back(KeyPress{*key});
    } else if (word == "type" || word == "burst") {
      cmd.kind = word == "type" ? ScriptCommand::Kind::Input : ScriptCommand::Kind::Burst;
      cmd.input = KeysForText(rest);
      if (cmd.input.empty()) return fail(std::string(word) + " needs text");
    } else if (word == "wait" || word == "pace" || word == "hold" || word == "remote") {
      cmd.kind = word == "wait"   ? ScriptCommand::Kind::Wait
                 : word == "pace" ? ScriptCommand::Kind::Pace
                 : word == "hold" ? ScriptCommand::Kind::Hold
                                  : ScriptCommand::Kind::Remote;
      if (!ParseNumber(Trim(rest), cmd.number)) return fail(std::string(word) + " needs milliseconds");
      // Machine time is counted in nanoseconds: a longer time could not be represented.
      if (cmd.number > kMaxScriptMilliseconds) {
        return fail(std::string(word) + " takes at most " + std::to_string(kMaxScriptMilliseconds) +
                    " milliseconds");
      }
    } else if (word == "mouse") {
      std::istringstream args{std::string(rest)};
      std::string button, state, extra;
      args >> button >> state >> extra;
      if ((button != "left" && button != "right") || (state != "down" && state != "up") || !extra.empty()) {
        return fail("mouse needs left|right down|up");
      }
      cmd.kind = ScriptCommand::Kind::Input;
      cmd.input.push_back(
          MouseButtonChange{button == "left" ? MouseButton::Left : MouseButton::Right, state == "down"});
    } else if (word == "joystick") {
      std::istringstream args{std::string(rest)};
      std::string what, value, state, extra;
      args >> what >> value >> state >> extra;
      cmd.kind = ScriptCommand::Kind::Input;
      std::int64_t number = 0;
      auto signed_number = [&](std::int64_t low, std::int64_t high) {
        auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        return !value.empty() && ec == std::errc{} && ptr == value.data() + value.size() &&
               number >= low && number <= high;
      };
      if ((what == "plug" || what == "unplug") && value.empty()) {
        cmd.input.push_back(GamePortPlug{what == "plug"});
      } else if (what == "axis" && state.empty() && signed_number(-32768, 32767)) {
        cmd.input.push_back(GamePortAxis{static_cast<std::int16_t>(number)});
      } else if (what == "button" && signed_number(1, 4) && (state == "down" || state == "up") &&
                 extra.empty()) {
        cmd.input.push_back(GamePortButton{static_cast<int>(number), state == "down"});
      } else {
        return fail("joystick needs plug, unplug, axis -32768..32767 or button 1..4 down|up");
      }
    } else if (word == "dump" || word == "dump-aids" || word == "dump-strip") {
      const auto name = Trim(rest);
      if (name.empty() || name.find('/') != std::string_view::npos || name.find("..") != std::string_view::npos) {
        return fail(std::string(word) + " needs a plain name");
      }
      cmd.kind = word == "dump"        ? ScriptCommand::Kind::Dump
                 : word == "dump-aids" ? ScriptCommand::Kind::DumpAids
                                       : ScriptCommand::Kind::DumpStrip;
      cmd.text = std::string(name);
    } else if (word == "beeps") {
      cmd.kind = ScriptCommand::Kind::Beeps;
      if (!ParseNumber(Trim(rest), cmd.number)) return fail("beeps needs a count");
    } else if (word == "expect-file") {
      std::istringstream args{std::string(rest)};
      std::string path, hex;
      args >> path;
      if (path.empty()) return fail("expect-file needs a path");
      cmd.kind = ScriptCommand::Kind::ExpectFile;
      cmd.text = path;
      while (args >> hex) {
        std::int64_t value = 0;
        auto [ptr, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
        if (ec != std::errc{} || ptr != hex.data() + hex.size() || hex.size() != 2) {
          return fail("expect-file bytes are two hex digits each");
        }
        cmd.bytes.push_back(static_cast<char>(value));
        cmd.check_bytes = true;
      }
    } else if (word == "quit") {
      if (!Trim(rest).empty()) return fail("quit takes no argument");
      cmd.kind = ScriptCommand::Kind::Quit;
    } else {
      return fail("unknown command '" + std::string(word) + "'");
    }
    if (cmd.kind == ScriptCommand::Kind::Wait) {
      waits = std::min(waits + cmd.number, kMaxScriptMilliseconds);  // as the host adds them
    } else if (cmd.kind == ScriptCommand::Kind::Pace) {
      pace = cmd.number;
    } else if (!add_gaps(cmd)) {
      return fail("the script's waits and paces add up to more than " +
                  std::to_string(kMaxScriptTotalMilliseconds) + " milliseconds here");
    }
    script.commands.push_back(std::move(cmd));
  }
  return true;
}

bool LoadScript(const std::filesystem::path& path, Script& script, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = path.string() + ": cannot read the script";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseScript(path.string(), text.str(), script, error);
}

}  // namespace marquee
