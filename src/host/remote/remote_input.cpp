#include "host/remote/remote_input.h"

#include <algorithm>

#include "host/input/input_event.h"
#include "machine/bios_keys.h"

namespace marquee {

namespace {

// Where the program stands, as far as a command's judgement needs it.
struct Stand {
  bool editor = false;     // the editor is up, waiting for a key
  bool display = false;    // the display shows
  bool scrolling = false;  // ... and scrolls (not paused, not waiting, not at an end)
  int delay = -1;          // its delay
};

Stand StandOf(const Machine& machine) {
  const PrompterStatus& p = machine.prompter;
  Stand stand;
  stand.display = p.showing();
  stand.editor = !p.showing() && p.program().screen() == ProgramScreen::Editor;
  stand.scrolling = p.showing() && p.phase() == DisplayPhase::Scrolling;
  stand.delay = p.delay();
  return stand;
}

Key Named(const char* name) { return *KeyForName(name); }
Key Character(char c) { return *KeyForCharacter(c); }

// The key that carries out a display command.
std::optional<Key> DisplayKey(RemoteCommandKind kind) {
  switch (kind) {
    case RemoteCommandKind::Go: return Named("Enter");
    case RemoteCommandKind::Pause: return Named("Space");
    case RemoteCommandKind::Faster: return Named("Equals");
    case RemoteCommandKind::Slower: return Named("Minus");
    case RemoteCommandKind::Fastest: return Named("Home");
    case RemoteCommandKind::Slowest: return Named("End");
    case RemoteCommandKind::Reverse: return Named("Backspace");
    case RemoteCommandKind::Next: return Character(']');
    case RemoteCommandKind::Previous: return Character('[');
    case RemoteCommandKind::Leave: return Named("Esc");
    default: return std::nullopt;
  }
}

}  // namespace

void RemoteInput::Queue(const RemoteCommand& command) {
  if (pending_.size() >= kMaxPending) {
    ++counts_.overflow;
    hub_.NoteOverflow();
    return;
  }
  pending_.push_back(command);
}

bool RemoteInput::Poll(Machine& machine) {
  taken_.clear();
  hub_.TakeCommands(taken_);
  for (const RemoteCommand& command : taken_) Queue(command);
  return Continue(machine);
}

bool RemoteInput::TakeOne(Machine& machine) {
  RemoteCommand command;
  if (!hub_.TakeCommand(command)) return false;
  Queue(command);
  Continue(machine);
  return true;
}

bool RemoteInput::Continue(Machine& machine) {
  const std::uint64_t before = counts_.carried_out;
  // Each command waits for an empty buffer, so that it is judged by the screen the keys
  // before it lead to; the reading aids, which are the front-end's, need none.
  while (!pending_.empty() &&
         (machine.keyboard.empty() || pending_.front().kind == RemoteCommandKind::Aids)) {
    const RemoteCommand command = pending_.front();
    pending_.pop_front();
    CarryOut(machine, command);
  }
  return StepTowardsDelay(machine) || counts_.carried_out != before;
}

void RemoteInput::CarryOut(Machine& machine, const RemoteCommand& command) {
  const Stand stand = StandOf(machine);
  auto key = [&](Key k) {
    ApplyInputEvent(machine, KeyPress{k});
    ++counts_.carried_out;
    hub_.NoteCarriedOut();
  };
  switch (command.kind) {
    case RemoteCommandKind::Aids:
      actions_(ToggleReadingAids{});
      ++counts_.carried_out;
      hub_.NoteCarriedOut();
      return;
    case RemoteCommandKind::First:
    case RemoteCommandKind::Current:
      if (!stand.editor) break;
      key(Named(command.kind == RemoteCommandKind::First ? "F3" : "F2"));
      return;
    case RemoteCommandKind::Delay:
      if (!stand.display) break;
      target_delay_ = std::clamp(command.delay, kRemoteFastestDelay, kRemoteSlowestDelay);
      awaited_delay_.reset();
      ++counts_.carried_out;
      hub_.NoteCarriedOut();
      return;
    default:
      if (!stand.display) break;
      // A step of its own replaces a ramp that was under way.
      if (command.kind == RemoteCommandKind::Faster || command.kind == RemoteCommandKind::Slower ||
          command.kind == RemoteCommandKind::Fastest || command.kind == RemoteCommandKind::Slowest) {
        target_delay_.reset();
      }
      key(*DisplayKey(command.kind));
      return;
  }
  ++counts_.not_for_screen;
  hub_.NoteNotForScreen();
}

bool RemoteInput::StepTowardsDelay(Machine& machine) {
  if (!target_delay_ || !machine.keyboard.empty()) return false;
  const Stand stand = StandOf(machine);
  if (!stand.display) {
    target_delay_.reset();
    return false;
  }
  if (!stand.scrolling || stand.delay < 0) return false;
  // The key given last shows in the delay at the display's next poll; one that the
  // display did not take as a step (it met an end meanwhile) holds the steps up a moment.
  const Nanos now = machine.clock.Now();
  if (awaited_delay_ && stand.delay != *awaited_delay_ && now - awaited_since_ < kStepPatience) {
    return false;
  }
  awaited_delay_.reset();
  awaited_since_ = now;
  const int target = *target_delay_;
  if (stand.delay == target) {
    target_delay_.reset();
    return false;
  }
  if (target == kRemoteFastestDelay || target == kRemoteSlowestDelay) {
    ApplyInputEvent(machine, KeyPress{Named(target == kRemoteFastestDelay ? "Home" : "End")});
    awaited_delay_ = target;
  } else if (stand.delay > target) {
    ApplyInputEvent(machine, KeyPress{Named("Equals")});
    awaited_delay_ = stand.delay - 1;
  } else if (stand.delay < kRemoteSlowestDelay) {
    ApplyInputEvent(machine, KeyPress{Named("Minus")});
    awaited_delay_ = stand.delay + 1;
  } else {
    // Above the live range (a delay set on the configuration screen): slower keeps it.
    // Above the live range (a delay set on the configuration screen) slower keeps the
    // delay: the slowest live one is a key away.
    ApplyInputEvent(machine, KeyPress{Named("End")});
    awaited_delay_ = kRemoteSlowestDelay;
  }
  return true;
}

}  // namespace marquee
