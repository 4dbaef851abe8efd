// Where the remotes and the program meet, on no thread of its own: the remotes' servers
// (any thread) hand in commands and read the status; the program's side takes the
// commands at its polls and publishes its display's status; the operator's front-end
// tells its reading line and aids. Every call holds a short lock and nothing more, so no
// side ever waits on another's work: a network thread never waits on the program or the
// window, and they never wait on the network.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "host/remote/remote_command.h"
#include "host/remote/remote_status.h"
#include "machine/prompter_status.h"
#include "machine/types.h"

namespace marquee {

class RemoteHub {
 public:
  // Commands waiting for the program at most; more are dropped (and counted).
  static constexpr std::size_t kMaxWaiting = 256;

  // `clock` reads the machine's timeline from any thread (real time); without one the
  // status is told at the time of the program's last report (virtual time stands still
  // between the program's polls).
  explicit RemoteHub(std::function<Nanos()> clock = {}) : clock_(std::move(clock)) {}

  // Before any server starts: called after every change of what the status is made of,
  // on the thread that made it, outside the lock. It must not block (post to an event
  // loop, wake a thread).
  void AddChangeListener(std::function<void()> listener);

  // Before any server starts: called after every command handed in, on the server's
  // thread, outside the lock, so that the program's rest ends at once. It must not block.
  void SetCommandWake(std::function<void()> wake) { command_wake_ = std::move(wake); }

  // The servers' side, any thread.
  // Queues a command for the program; false when too many wait (it is dropped).
  bool Submit(const RemoteCommand& command);
  RemoteStatus Status() const;
  // Moves whenever what the status is made of changes (not with the time alone).
  std::uint64_t serial() const;
  std::uint64_t dropped() const;  // commands dropped because too many waited
  std::uint64_t submitted() const;  // commands handed in and queued, ever

  // The program's side.
  // Hands every waiting command to `out` (appended), in the order they came.
  void TakeCommands(std::vector<RemoteCommand>& out);
  // The oldest waiting command alone into `out`; false when none waits.
  bool TakeCommand(RemoteCommand& out);
  // True when a command waits (the headless script's wait for one).
  bool HasCommands() const;
  // The display's status at `now` on the machine's timeline; a report equal to the last
  // changes nothing.
  void Report(const PrompterStatus& prompter, Nanos now);

  // What became of the commands taken, as the program's side tells it.
  void NoteCarriedOut();
  void NoteNotForScreen();
  void NoteOverflow();  // dropped: too many waited for the keyboard
  struct Outcomes {
    std::uint64_t submitted = 0;       // handed in and queued
    std::uint64_t dropped = 0;         // dropped: too many waited (here or for the keyboard)
    std::uint64_t carried_out = 0;     // given to the machine or the front-end as the operator's
    std::uint64_t not_for_screen = 0;  // dropped: the screen up was not the command's
  };
  Outcomes outcomes() const;

  // The operator's front-end.
  void SetOperatorView(const OperatorView& view);

 private:
  void Changed();

  mutable std::mutex mutex_;
  std::function<Nanos()> clock_;
  std::function<void()> command_wake_;
  std::vector<std::function<void()>> listeners_;
  std::vector<RemoteCommand> waiting_;
  PrompterStatus prompter_;
  Nanos reported_at_ = 0;
  OperatorView view_;
  std::uint64_t serial_ = 0;
  std::uint64_t dropped_ = 0;
  std::uint64_t submitted_ = 0;
  std::uint64_t carried_out_ = 0;
  std::uint64_t not_for_screen_ = 0;
};

}  // namespace marquee
