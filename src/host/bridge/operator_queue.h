// The operator's actions (host/input/operator_action.h) passed to the window's thread
// from any other: a front-end that is not the window itself (a remote, a test) queues
// them, and the window takes them at every pass of its loop and carries them out. A
// push wakes the window's rest, so an action is seen at once, not at the next frame.
// The window's own keys and wheel need no queue: they are on its thread already.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "host/input/operator_action.h"

namespace marquee {

class OperatorQueue {
 public:
  // `wake` is called (outside the lock) after a push, once until the window next takes;
  // it must be safe to call from any thread.
  explicit OperatorQueue(std::function<void()> wake = {}) : wake_(std::move(wake)) {}

  // Any thread.
  void Push(const OperatorAction& action);

  // The window's side: hands every action that came, in order, to `carry_out`; true
  // when any came. An action pushed meanwhile (by `carry_out`, say) waits for the next take.
  bool Take(const OperatorSink& carry_out);

 private:
  std::mutex mutex_;
  std::vector<OperatorAction> actions_;
  std::vector<OperatorAction> taking_;  // the window's copy, reused
  bool woken_ = false;  // a wake is on its way and nothing has been taken since
  std::function<void()> wake_;
};

}  // namespace marquee
