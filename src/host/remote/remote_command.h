// What a remote may ask of the prompter: the operator's own commands, by name. Every
// remote (OSC, the phone page's WebSocket) decodes its messages into these, and the
// program's side (host/remote/remote_input.h) carries them out as the keys and actions
// the operator would give, so a remote never has a way in of its own.
#pragma once

#include <optional>
#include <string_view>

namespace marquee {

enum class RemoteCommandKind {
  First,     // start the display at the first line (F3), from the editor
  Current,   // start the display at the current line (F2), from the editor
  Go,        // the go, while the display waits for it
  Pause,     // pause, or go on (Space)
  Faster,    // a step faster
  Slower,    // a step slower
  Delay,     // the delay to `delay` (0..70), step by step
  Fastest,
  Slowest,
  Reverse,   // the other direction
  Next,      // the next section
  Previous,  // the previous section
  Leave,     // back to the editor (Esc)
  Aids,      // the operator's reading aids on or off
};

struct RemoteCommand {
  RemoteCommandKind kind = RemoteCommandKind::Go;
  int delay = 0;  // Delay's argument; 0 for every other command
  friend bool operator==(const RemoteCommand&, const RemoteCommand&) = default;
};

// The delay's range a remote may ask for (the display's live limits).
inline constexpr int kRemoteFastestDelay = 0;
inline constexpr int kRemoteSlowestDelay = 70;

// The command's name as the remotes spell it ("first", "go", "delay" ...), and back;
// names are lower case and exact.
std::string_view RemoteCommandName(RemoteCommandKind kind);
std::optional<RemoteCommandKind> RemoteCommandByName(std::string_view name);

// Every command, in the order above (for tables and the documentation's checks).
inline constexpr RemoteCommandKind kAllRemoteCommands[] = {
    RemoteCommandKind::First,   RemoteCommandKind::Current,  RemoteCommandKind::Go,
    RemoteCommandKind::Pause,   RemoteCommandKind::Faster,   RemoteCommandKind::Slower,
    RemoteCommandKind::Delay,   RemoteCommandKind::Fastest,  RemoteCommandKind::Slowest,
    RemoteCommandKind::Reverse, RemoteCommandKind::Next,     RemoteCommandKind::Previous,
    RemoteCommandKind::Leave,   RemoteCommandKind::Aids};

}  // namespace marquee
