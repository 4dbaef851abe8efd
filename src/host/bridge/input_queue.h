// Input passed from the window's thread to the program's: the window turns the
// platform's events into keys, mouse buttons and game port changes and queues them; the
// program's real-time host applies them to the machine, in the order they came, when it
// looks at input (InputSource), and a rest of the program's ends as soon as one comes.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "host/input/input_source.h"
#include "machine/machine.h"

namespace marquee {

// Where a game controller's state goes: the machine's game port, directly or by way of
// the queue.
class GamePortInput {
 public:
  virtual ~GamePortInput() = default;
  virtual void Plug(bool connected) = 0;
  virtual void SetAxis(std::int16_t value) = 0;
  virtual void SetButton(int button, bool down) = 0;
};

class InputQueue : public GamePortInput {
 public:
  // The window's side (any thread).
  void PressKey(Key key);
  void SetMouseButton(MouseButton button, bool down);
  void Plug(bool connected) override;
  void SetAxis(std::int16_t value) override;
  void SetButton(int button, bool down) override;

  // The program's side: applies what came, in order; true when anything did.
  bool ApplyTo(Machine& machine);
  // Waits up to `timeout` for something to come (returns at once when it has).
  void WaitFor(Nanos timeout);

 private:
  struct Event {
    enum class Kind : std::uint8_t { Key, Mouse, Plug, Axis, Button } kind;
    Key key{};
    MouseButton mouse = MouseButton::Left;
    bool down = false;
    int button = 0;
    std::int16_t value = 0;
  };
  void Push(const Event& event);

  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<Event> events_;
  std::vector<Event> taking_;  // the program's copy, reused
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
