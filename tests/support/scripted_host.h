// A front-end for tests: virtual time, keys and mouse changes fed at polls, and an
// exception when a program asks for input that the test did not give.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <vector>

#include "machine/machine.h"

namespace marquee::testing {

struct OutOfInput : std::runtime_error {
  OutOfInput() : std::runtime_error("the program polled for more input than the test gave") {}
};

class ScriptedHost : public HostPort {
 public:
  // Each step runs at a poll with an empty keyboard buffer, one step per such poll.
  using Step = std::function<void(Machine&)>;

  void Keys(std::initializer_list<Key> keys) {
    for (Key k : keys) steps_.push_back([k](Machine& m) { m.PressKey(k); });
  }
  void Then(Step step) { steps_.push_back(std::move(step)); }

  void OnPoll(Machine& machine, bool yield) override {
    ++polls;
    if (yield) {
      ++yields;
      machine.clock.Advance(kMillisecond);
    }
    if (!machine.keyboard.empty()) return;
    if (steps_.empty()) {
      if (++idle_after_end_ > idle_polls_allowed) throw OutOfInput();
      return;
    }
    auto step = std::move(steps_.front());
    steps_.pop_front();
    step(machine);
  }
  void WaitUntil(Nanos) override { ++waits; }
  void PlayBeep() override {}

  int polls = 0;
  int yields = 0;
  int waits = 0;
  // Polls with nothing left to feed before OutOfInput is thrown.
  int idle_polls_allowed = 1000;

 private:
  std::deque<Step> steps_;
  int idle_after_end_ = 0;
};

}  // namespace marquee::testing
