// The front-end of the tests: virtual time (host/clock/virtual_time.h: waits pass at
// once and are recorded; a yielding poll lets a millisecond pass), input given by the
// test, and guards that end a test whose program reads on and on.
//
// Input comes two ways, and a test may use both: steps (input events, or any action)
// run one at a time at polls that find the keyboard empty, in the order given; timed
// actions run at the first poll at or after their machine time. Input events reach the
// machine as every front-end's do (host/input/input_event.h). Once steps were given, a program that
// keeps polling after the last one is reading input the test did not give: OutOfInput.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "host/clock/virtual_time.h"
#include "host/input/input_event.h"
#include "machine/machine.h"

namespace marquee::testing {

struct OutOfInput : std::runtime_error {
  OutOfInput() : std::runtime_error("the program polled for more input than the test gave") {}
};

struct OutOfTime : std::runtime_error {
  OutOfTime() : std::runtime_error("the program ran past the test's time limit") {}
};

struct Stuck : std::runtime_error {
  Stuck() : std::runtime_error("the program polls on and on while no time passes") {}
};

class TestHost : public HostPort {
 public:
  using Action = std::function<void(Machine&)>;

  struct WaitRecord {
    Nanos deadline;
    Nanos since_poll;  // from the last poll to the end of this wait
    int palette15;
    int palette0;
  };

  TestHost() = default;
  explicit TestHost(Machine& machine) { Attach(machine); }
  TestHost(const TestHost&) = delete;
  TestHost& operator=(const TestHost&) = delete;

  // Becomes the machine's front-end.
  void Attach(Machine& machine) {
    machine_ = &machine;
    time_.emplace(machine.clock, [this](Nanos until) {
      if (on_time) on_time(*machine_, until);
    });
    machine.AttachHost(this);
  }

  // Steps.
  void Keys(std::initializer_list<Key> keys) {
    for (Key k : keys) Then(KeyPress{k});
  }
  void Then(Action step) {
    steps_.push_back(std::move(step));
    steps_given_ = true;
  }
  void Then(const InputEvent& event) {
    Then([event](Machine& m) { ApplyInputEvent(m, event); });
  }
  // Keys as the editor's tests type them: a character with scan code 0, or an
  // extended key by its scan code.
  void Char(char c) { Keys({Key{static_cast<std::uint8_t>(c), 0}}); }
  void Text(std::string_view text) {
    for (char c : text) Char(c);
  }
  void Extended(std::uint8_t scan) { Keys({Key{0, scan}}); }
  void Esc() { Keys({Key{27, 1}}); }
  void Enter() { Keys({Key{13, 28}}); }
  void Backspace() { Keys({Key{8, 14}}); }
  bool Done() const { return steps_.empty(); }

  // Timed actions.
  void At(Nanos t, Action action) { timed_.emplace(t, std::move(action)); }
  void At(Nanos t, const InputEvent& event) {
    At(t, [event](Machine& m) { ApplyInputEvent(m, event); });
  }
  void KeyAt(Nanos t, Key key) { At(t, KeyPress{key}); }
  void ButtonAt(Nanos t, MouseButton button, bool down) { At(t, MouseButtonChange{button, down}); }

  void OnPoll(bool yield) override {
    Machine& machine = *machine_;
    ++polls;
    if (yield) {
      ++yields;
      time_->Yield();
    }
    while (!timed_.empty() && timed_.begin()->first <= machine.clock.Now()) {
      auto action = std::move(timed_.begin()->second);
      timed_.erase(timed_.begin());
      action(machine);
    }
    if (on_poll) on_poll(machine);
    if (machine.clock.Now() > limit) throw OutOfTime();
    const long polls_without_time = time_->CountPoll();
    if (stuck_after_polls > 0 && polls_without_time > stuck_after_polls) throw Stuck();

    if (!machine.keyboard.empty()) return;
    if (steps_.empty()) {
      if (steps_given_ && ++polls_after_steps_ > idle_polls_allowed) throw OutOfInput();
      return;
    }
    auto step = std::move(steps_.front());
    steps_.pop_front();
    step(machine);
  }
  void WaitUntil(Nanos deadline) override {
    time_->WaitUntil(deadline);
    waits.push_back({deadline, deadline - time_->last_poll(), machine_->video.PaletteEntry(15),
                     machine_->video.PaletteEntry(0)});
  }
  void PlayBeep() override { ++beeps; }

  int polls = 0;
  int yields = 0;
  int beeps = 0;
  std::vector<WaitRecord> waits;
  // Polls with nothing left to feed before OutOfInput is thrown.
  int idle_polls_allowed = 1000;
  // Guards for programs that must keep time moving (the display): machine time past
  // which it is taken to be running away, and how many polls in a row may find the
  // clock where it was (0: any number; a conversion polls after every byte).
  Nanos limit = INT64_MAX;
  long stuck_after_polls = 0;
  Action on_poll;
  // Before the timeline moves on to `until` (a wait, or a yielding poll's millisecond).
  std::function<void(Machine&, Nanos until)> on_time;

 private:
  Machine* machine_ = nullptr;
  std::deque<Action> steps_;
  bool steps_given_ = false;
  int polls_after_steps_ = 0;
  std::multimap<Nanos, Action> timed_;
  std::optional<VirtualTime> time_;  // on the attached machine's clock
};

}  // namespace marquee::testing
