// Input passed to the program's thread from the others: a front-end (the window, a
// remote) turns what it receives into input events (host/input/input_event.h) and
// queues them from any thread; the program's real-time host applies them to the
// machine, in the order they came, when it looks at input (InputSource), and a rest of
// the program's ends as soon as one comes.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "host/input/input_event.h"
#include "host/input/input_source.h"
#include "machine/machine.h"

namespace marquee {

class InputQueue {
 public:
  // Any thread.
  void Push(const InputEvent& event);
  // Any thread: ends a wait without an event (another source of input has some).
  void Wake();

  // The program's side: applies what came, in order; true when anything did.
  bool ApplyTo(Machine& machine);
  // Waits up to `timeout` for something to come (returns at once when it has).
  void WaitFor(Nanos timeout);

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<InputEvent> events_;
  std::vector<InputEvent> taking_;  // the program's copy, reused
  bool woken_ = false;
};

// The queue as the program's input: looking at input applies what the window queued.
// `after` (when given) runs on the program's thread after every look (the sound's
// service, say).
class QueuedInput : public InputSource {
 public:
  QueuedInput(InputQueue& queue, Machine& machine, std::function<void()> after = {})
      : queue_(queue), machine_(machine), after_(std::move(after)) {}

  void PollEvents() override;
  void WaitEvents(Nanos timeout) override;

 private:
  InputQueue& queue_;
  Machine& machine_;
  std::function<void()> after_;
};

}  // namespace marquee
