#include "host/remote/remote_command.h"

#include <array>
#include <utility>

namespace marquee {

namespace {

constexpr std::array<std::pair<RemoteCommandKind, std::string_view>, 14> kNames{{
    {RemoteCommandKind::First, "first"},     {RemoteCommandKind::Current, "current"},
    {RemoteCommandKind::Go, "go"},           {RemoteCommandKind::Pause, "pause"},
    {RemoteCommandKind::Faster, "faster"},   {RemoteCommandKind::Slower, "slower"},
    {RemoteCommandKind::Delay, "delay"},     {RemoteCommandKind::Fastest, "fastest"},
    {RemoteCommandKind::Slowest, "slowest"}, {RemoteCommandKind::Reverse, "reverse"},
    {RemoteCommandKind::Next, "next"},       {RemoteCommandKind::Previous, "previous"},
    {RemoteCommandKind::Leave, "leave"},     {RemoteCommandKind::Aids, "aids"},
}};
static_assert(kNames.size() == std::size(kAllRemoteCommands));

}  // namespace

std::string_view RemoteCommandName(RemoteCommandKind kind) {
  for (const auto& [k, name] : kNames) {
    if (k == kind) return name;
  }
  return {};
}

std::optional<RemoteCommandKind> RemoteCommandByName(std::string_view name) {
  for (const auto& [kind, n] : kNames) {
    if (n == name) return kind;
  }
  return std::nullopt;
}

}  // namespace marquee
