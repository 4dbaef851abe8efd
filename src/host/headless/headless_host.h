// The headless front-end: virtual time (host/clock/virtual_time.h) and input from a
// script, whose input commands reach the machine as input events through the one way in
// (host/input/input_event.h). Each script command is carried out at a poll of the
// keyboard or mouse at which the keyboard buffer is empty and at least the pace has
// passed since the previous command, so keys arrive the way a person types them and the
// program has drawn its screen before a dump. Commands that
// give no input (dump, beeps, expect-file) are also carried out when they fall due
// inside a single wait of a second or more, so that a screen shown during a long wait
// without polls (the disk error report) can be dumped; shorter waits, such as those
// between the block moves of a scroll step, never show a half-made picture.
//
// A program idling in polls that yield (the editor waiting for a key, a paused display)
// lets most of its rest up to the next command pass at once, in whole rounds of its
// loop: the command comes at the same poll, with the clock at the same time, as when a
// millisecond passes at each poll, and a long wait there ends in moments. A virtual
// display (--present) still presents every refresh the rest passes.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "host/clock/virtual_time.h"
#include "host/headless/script.h"
#include "host/remote/remote_hub.h"
#include "host/remote/remote_input.h"
#include "host/run/end_signals.h"
#include "host/present/virtual_display.h"
#include "machine/machine.h"

namespace marquee {

// Thrown from a poll to end the run: the script ended, `quit`, or a failed check.
class RunEnded : public std::runtime_error {
 public:
  RunEnded(int status, const std::string& message) : std::runtime_error(message), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

constexpr int kScriptCheckFailed = 3;

class HeadlessHost : public HostPort {
 public:
  // Dumps go to `dump_dir`; expect-file paths are relative to `base_dir`. With
  // `signals`, every poll and wait ends the run with EndRequested once one has come.
  HeadlessHost(Machine& machine, Script script, std::filesystem::path dump_dir,
               std::filesystem::path base_dir, const EndSignals* signals = nullptr);

  void OnPoll(bool yield) override;
  void WaitUntil(Nanos deadline) override;
  // Frames at a virtual refresh (--present): shown whenever virtual time passes.
  void SetDisplay(VirtualDisplay* display) { display_ = display; }
  // A remote (--remote, --osc): the display's status goes to `hub` at every poll and
  // wait, and its commands are carried out by the script's `remote` commands, one each,
  // so that a scripted run stays the same run whenever they come.
  void SetRemote(RemoteHub* hub, RemoteInput* input) {
    hub_ = hub;
    remote_ = input;
  }

  static constexpr Nanos kLongWait = kSecond;
  // Polls in a row that find the clock standing still before a millisecond is let pass.
  static constexpr long kPollsWithoutTime = 100000;
  // An idle program's rest passes at once in whole rounds of its loop (IdleRest), once it
  // has yielded at kSettlingPolls polls in a row since the script's last command: by
  // then it is in its loop, whose round polls at most kLongestIdleRound times (the
  // program's loops poll a few times a round). kIdleSkipPolls is the least multiple of
  // every such length.
  static constexpr int kLongestIdleRound = 16;
  static constexpr int kSettlingPolls = 64;
  static constexpr std::int64_t kIdleSkipPolls = 720720;
  // Tests compare with the plain rule: a millisecond at every yielding poll.
  void StepEveryIdlePoll() { skip_idle_ = false; }
  void PlayBeep() override {}

 private:
  // Takes in the wait and pace commands that come next; false at the end of the script.
  bool ReachNextAction();
  Nanos NextDue() const { return last_command_ + pace_ + extra_; }
  void CarryOut(const ScriptCommand& command);
  // `hold`: real time passes, no machine time, until a signal comes or `ms` are over.
  void Hold(std::int64_t ms) const;
  // `remote`: real time passes, no machine time, until a remote's command waits; it is
  // carried out now.
  void AwaitRemote(const ScriptCommand& command);
  [[noreturn]] void Fail(const ScriptCommand& command, const std::string& what) const;

  // How much machine time a yielding poll lets pass: a millisecond, or the whole rest of
  // an idle program up to the poll at which the next command falls due.
  Nanos IdleRest();

  Machine& machine_;
  VirtualDisplay* display_ = nullptr;
  RemoteHub* hub_ = nullptr;
  RemoteInput* remote_ = nullptr;
  Script script_;
  const EndSignals* signals_;
  std::filesystem::path dump_dir_;
  std::filesystem::path base_dir_;
  std::size_t next_ = 0;
  std::size_t input_index_ = 0;  // within a command of several events (`type`)
  Nanos pace_ = kDefaultPaceMilliseconds * kMillisecond;
  Nanos extra_ = 0;
  Nanos last_command_ = 0;
  // Machine time only moves in waits and polls, so a wait starts where the last one
  // of them left the clock.
  Nanos last_deadline_ = 0;
  bool skip_idle_ = true;
  int settled_polls_ = 0;  // polls in a row that yielded since the last command
  // Every stretch it passes shows display_'s frames, when there is a display.
  VirtualTime time_;
};

}  // namespace marquee
