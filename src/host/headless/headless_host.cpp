#include "host/headless/headless_host.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <thread>

#include "host/headless/dump_files.h"

namespace marquee {

namespace {

constexpr bool IsMultipleOfEveryLength(std::int64_t polls, int longest) {
  for (int length = 1; length <= longest; ++length) {
    if (polls % length != 0) return false;
  }
  return true;
}
static_assert(IsMultipleOfEveryLength(HeadlessHost::kIdleSkipPolls, HeadlessHost::kLongestIdleRound));

}  // namespace

HeadlessHost::HeadlessHost(Machine& machine, Script script, std::filesystem::path dump_dir,
                           std::filesystem::path base_dir, const EndSignals* signals)
    : machine_(machine),
      script_(std::move(script)),
      signals_(signals),
      dump_dir_(std::move(dump_dir)),
      base_dir_(std::move(base_dir)),
      time_(machine.clock, [this](Nanos until) {
        if (display_) display_->Until(machine_, until);
      }) {}

void HeadlessHost::Fail(const ScriptCommand& command, const std::string& what) const {
  throw RunEnded(kScriptCheckFailed, script_.file + ":" + std::to_string(command.line) + ": " + what);
}

void HeadlessHost::OnPoll(bool yield) {
  ThrowIfEndRequested(signals_);
  if (display_) display_->Observe(machine_);
  if (hub_) hub_->Report(machine_.prompter, machine_.clock.Now());
  // What a remote's command still has to give (a key that waited, a delay's steps) is
  // new input: the idle rest must not pass it by.
  if (remote_ && remote_->Continue(machine_)) yield = false;
  if (yield) {
    time_.Yield(IdleRest());
  } else {
    settled_polls_ = 0;
  }
  // A busy loop that polls without ever waiting: let a millisecond pass now and then so
  // that virtual time cannot stand still.
  if (time_.CountPoll() > kPollsWithoutTime) time_.Nudge();

  if (!machine_.keyboard.empty()) return;
  if (!ReachNextAction()) throw RunEnded(0, "");
  if (machine_.clock.Now() < NextDue()) return;
  CarryOut(script_.commands[next_]);
  last_command_ = machine_.clock.Now();
  extra_ = 0;
}

Nanos HeadlessHost::IdleRest() {
  // A poll that yields comes after a run of idle polls: the program has stored nothing,
  // waited for nothing and found no input, and it reads no clock while it polls. Once it
  // has yielded so for kSettlingPolls polls since the script last gave it anything, it
  // goes round one loop, a millisecond passing at each poll, until the next command
  // falls due at one of the polls of a round. Passing a multiple of the round's length
  // in polls at once brings it to the same place in its round with the clock where the
  // steps would have put it; the polls left before the command are stepped. The length
  // is not known, but kIdleSkipPolls is a multiple of every length up to
  // kLongestIdleRound. A key still in the buffer (a loop that polls only the mouse)
  // holds the script up: then only steps.
  constexpr Nanos kStep = VirtualTime::kYieldRest;
  if (settled_polls_ < kSettlingPolls) ++settled_polls_;
  if (!skip_idle_ || settled_polls_ < kSettlingPolls || !machine_.keyboard.empty() ||
      !ReachNextAction()) {
    return kStep;
  }
  const Nanos ahead = NextDue() - machine_.clock.Now();
  if (ahead <= kStep) return kStep;
  // Stepping would carry the command out `polls` polls from now, this one the first.
  const std::int64_t polls = (ahead + kStep - 1) / kStep;
  const std::int64_t skipped = (polls - 1) / kIdleSkipPolls * kIdleSkipPolls;
  return (1 + skipped) * kStep;
}

void HeadlessHost::WaitUntil(Nanos deadline) {
  ThrowIfEndRequested(signals_);
  // The wait has moved the timeline to its deadline; until then the screen was as it is.
  time_.WaitUntil(deadline);
  if (hub_) hub_->Report(machine_.prompter, deadline);
  const Nanos start = std::max(time_.last_poll(), last_deadline_);
  last_deadline_ = deadline;
  if (deadline - start < kLongWait) return;
  if (!machine_.keyboard.empty() || input_index_ != 0 || !ReachNextAction()) return;
  const ScriptCommand& command = script_.commands[next_];
  using K = ScriptCommand::Kind;
  if (command.kind != K::Dump && command.kind != K::DumpAids && command.kind != K::DumpStrip &&
      command.kind != K::Beeps &&
      command.kind != K::ExpectFile) {
    return;
  }
  if (deadline < NextDue()) return;
  CarryOut(command);
  last_command_ = std::max(NextDue(), start);
  extra_ = 0;
}

void HeadlessHost::Hold(std::int64_t ms) const {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    ThrowIfEndRequested(signals_);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ThrowIfEndRequested(signals_);
}

void HeadlessHost::AwaitRemote(const ScriptCommand& command) {
  if (!remote_) Fail(command, "remote needs --remote [ADDR:]PORT or --osc [ADDR:]PORT");
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(command.number);
  while (!remote_->TakeOne(machine_)) {
    ThrowIfEndRequested(signals_);
    if (std::chrono::steady_clock::now() >= end) {
      Fail(command, "no remote command came within " + std::to_string(command.number) + " ms");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (hub_) hub_->Report(machine_.prompter, machine_.clock.Now());
}

bool HeadlessHost::ReachNextAction() {
  while (next_ < script_.commands.size()) {
    const ScriptCommand& c = script_.commands[next_];
    if (c.kind == ScriptCommand::Kind::Wait) {
      // Many long waits in a row add up to no more than the clock can count.
      extra_ = std::min(extra_ + c.number * kMillisecond, kMaxScriptMilliseconds * kMillisecond);
    } else if (c.kind == ScriptCommand::Kind::Pace) {
      pace_ = c.number * kMillisecond;
    } else {
      return true;
    }
    ++next_;
  }
  return false;
}

void HeadlessHost::CarryOut(const ScriptCommand& command) {
  settled_polls_ = 0;  // what it gives may be seen at any of the next polls
  switch (command.kind) {
    case ScriptCommand::Kind::Input:
      ApplyInputEvent(machine_, command.input[input_index_]);
      if (++input_index_ < command.input.size()) return;
      input_index_ = 0;
      break;
    case ScriptCommand::Kind::Burst:
      for (const InputEvent& event : command.input) ApplyInputEvent(machine_, event);
      break;
    case ScriptCommand::Kind::Dump: {
      std::string error;
      if (!WriteScreenDump(machine_, dump_dir_, command.text, &error)) Fail(command, error);
      break;
    }
    case ScriptCommand::Kind::DumpAids: {
      std::string error;
      if (!WriteAidsDump(machine_, dump_dir_, command.text, &error)) Fail(command, error);
      break;
    }
    case ScriptCommand::Kind::DumpStrip: {
      std::string error;
      if (!WriteStripDump(machine_, dump_dir_, command.text, &error)) Fail(command, error);
      break;
    }
    case ScriptCommand::Kind::Beeps:
      if (machine_.speaker.beeps() != static_cast<std::uint64_t>(command.number)) {
        Fail(command, "expected " + std::to_string(command.number) + " beeps, heard " +
                          std::to_string(machine_.speaker.beeps()));
      }
      break;
    case ScriptCommand::Kind::ExpectFile: {
      const std::filesystem::path path = base_dir_ / command.text;
      std::ifstream in(path, std::ios::binary);
      if (!in) Fail(command, "expected file " + path.string() + " is missing");
      if (command.check_bytes) {
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (bytes != command.bytes) {
          Fail(command, "file " + path.string() + " holds " + std::to_string(bytes.size()) +
                            " bytes that differ from the expected " +
                            std::to_string(command.bytes.size()));
        }
      }
      break;
    }
    case ScriptCommand::Kind::Hold:
      Hold(command.number);
      break;
    case ScriptCommand::Kind::Remote:
      AwaitRemote(command);
      break;
    case ScriptCommand::Kind::Quit:
      throw RunEnded(0, "");
    case ScriptCommand::Kind::Wait:
    case ScriptCommand::Kind::Pace:
      break;
  }
  ++next_;
}

}  // namespace marquee
