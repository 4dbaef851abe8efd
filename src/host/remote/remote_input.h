// The remotes' commands on the program's side: taken from the hub at every look at input,
// on the program's thread, and carried out as the operator would give them — a key for
// the keyboard BIOS's buffer through the one way in (host/input/input_event.h), or an
// operator's action for the front-end (host/input/operator_action.h). A remote has no
// way in of its own.
//
// A command is carried out only where it means what it says, judged by the machine as it
// is at that moment: the display's commands while the display shows, first and current
// while the editor is up; any other is dropped (counted), never typed into a screen it
// was not meant for. Keys go in one at a time, each when the buffer is empty, so that a
// command is judged by the screen its predecessors led to (a leave followed by a faster
// does not type '=' into the editor). A delay is reached step by step, a key a scroll
// step, as the operator would reach it, and only while the display scrolls (a key would
// end a pause); the fastest and the slowest delays are one key each.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "host/input/operator_action.h"
#include "host/remote/remote_command.h"
#include "host/remote/remote_hub.h"
#include "machine/machine.h"

namespace marquee {

class RemoteInput {
 public:
  // Commands taken from the hub that wait for the keyboard's buffer at most; more are
  // dropped.
  static constexpr std::size_t kMaxPending = RemoteHub::kMaxWaiting;

  // `actions` takes the operator's actions (the reading aids), on the program's thread;
  // it must not block (the window's operator queue).
  RemoteInput(RemoteHub& hub, OperatorSink actions) : hub_(hub), actions_(std::move(actions)) {}

  // The program's thread, at every look at input of a real-time run: takes every command
  // the hub holds and carries out what may be carried out now. True when the machine or
  // the front-end was given anything.
  bool Poll(Machine& machine);
  // A scripted run's: takes the hub's oldest command alone and carries it out (as far as
  // it can now); false when none waits.
  bool TakeOne(Machine& machine);
  // A scripted run's, at every poll: goes on with what was taken before (a key that
  // waited for the buffer, a delay's steps).
  bool Continue(Machine& machine);

  struct Counts {
    std::uint64_t carried_out = 0;     // given to the machine or the front-end
    std::uint64_t not_for_screen = 0;  // dropped: the screen up was not the command's
    std::uint64_t overflow = 0;        // dropped: too many waited
  };
  const Counts& counts() const { return counts_; }

 private:
  void Queue(const RemoteCommand& command);
  void CarryOut(Machine& machine, const RemoteCommand& command);
  // One step towards the delay asked for, when the display scrolls and the buffer is empty.
  bool StepTowardsDelay(Machine& machine);

  RemoteHub& hub_;
  OperatorSink actions_;
  std::vector<RemoteCommand> taken_;  // reused
  std::deque<RemoteCommand> pending_;
  std::optional<int> target_delay_;
  // The delay a step key given last will have made; no next step until the display says so.
  std::optional<int> awaited_delay_;
  Nanos awaited_since_ = 0;
  static constexpr Nanos kStepPatience = kSecond;
  Counts counts_;
};

}  // namespace marquee
