// The two vocabularies in: input events reach the machine through the one function
// whatever front-end gives them, and the operator's actions go to the window's side
// alone. Both queues are fed from another thread, as a remote would feed them.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "host/bridge/input_queue.h"
#include "host/bridge/operator_queue.h"
#include "host/input/input_event.h"
#include "host/input/operator_action.h"
#include "machine/machine.h"

namespace marquee {
namespace {

// An operator's action is no input event, so no queue or function that feeds the
// machine can take one.
static_assert(!std::is_constructible_v<InputEvent, OperatorAction>);
// Checked for each action by itself as well, since the assertion on OperatorAction as a whole says
// nothing of whether one of its members would convert alone.
static_assert(!std::is_constructible_v<InputEvent, ToggleReadingAids>);
static_assert(!std::is_constructible_v<InputEvent, MoveMarker>);
static_assert(!std::is_constructible_v<InputEvent, ToggleFullscreen>);
static_assert(!std::is_constructible_v<InputEvent, TakeScreenshot>);
static_assert(!std::is_constructible_v<OperatorAction, InputEvent>);

// What the program can see of its input devices, read the way the program reads them.
struct Seen {
  std::vector<Key> keys;
  std::uint64_t beeps = 0;
  std::uint16_t mouse_status = 0;  // bit 0 left held, bit 1 right held
  std::array<std::uint16_t, 2> mouse_presses{};
  bool connected = false;
  // Empty when no move was there to take, which is not the same as a move to 0.
  std::optional<std::int16_t> axis_move;
  // Index 0 is button 1, here and in presses.
  std::array<bool, GamePort::kButtons> held{};
  std::array<int, GamePort::kButtons> presses{};
  // Compares the fields one by one, so a field added here takes part in every check at once; Look
  // has to fill it, and Describe should print it, or a mismatch goes unexplained.
  friend bool operator==(const Seen&, const Seen&) = default;
};

// Looking uses up what it reads: the loop pops keys until none is left, so a second look at the
// same machine would find no keys. Callers that need the result twice keep it in a variable.
Seen Look(Machine& machine) {
  Seen seen;
  while (auto key = machine.keyboard.Pop()) seen.keys.push_back(*key);
  seen.beeps = machine.speaker.beeps();
  seen.mouse_status = machine.MouseButtonStatus();
  seen.mouse_presses = {machine.MousePressCount(MouseButton::Left),
                        machine.MousePressCount(MouseButton::Right)};
  seen.connected = machine.game_port.connected();
  seen.axis_move = machine.game_port.TakeAxisMove();
  // The port numbers its buttons from 1 and the arrays count from 0, so button 2 lands at index 1.
  for (int b = 1; b <= GamePort::kButtons; ++b) {
    seen.held[static_cast<std::size_t>(b - 1)] = machine.game_port.Held(b);
    seen.presses[static_cast<std::size_t>(b - 1)] = machine.game_port.ReadPresses(b);
  }
  return seen;
}

// The text for a failed comparison. Codes come out as numbers: kA reads "97/30".
std::string Describe(const Seen& s) {
  std::string out = "keys";
  for (Key k : s.keys) out += " " + std::to_string(k.ascii) + "/" + std::to_string(k.scan);
  // The parentheses around each choice matter, because + binds tighter than ?: and the text before
  // it would otherwise become the condition.
  out += ", beeps " + std::to_string(s.beeps) + ", mouse " + std::to_string(s.mouse_status) +
         " presses " + std::to_string(s.mouse_presses[0]) + "/" + std::to_string(s.mouse_presses[1]) +
         ", port " + (s.connected ? "plugged" : "empty") + " axis " +
         (s.axis_move ? std::to_string(*s.axis_move) : "-") + " buttons";
  for (std::size_t b = 0; b < s.held.size(); ++b) {
    out += " " + std::string(s.held[b] ? "held" : "up") + "/" + std::to_string(s.presses[b]);
  }
  return out;
}

constexpr Key kA{'a', 30};
constexpr Key kB{'b', 48};

// Each key has the next character code, so that a lost or swapped one shows in the comparison.
// TypedKeys must build the same codes and the same scan code 0.
std::vector<InputEvent> Keys(int n) {
  std::vector<InputEvent> keys;
  for (int i = 0; i < n; ++i) keys.push_back(KeyPress{Key{static_cast<std::uint8_t>('a' + i), 0}});
  return keys;
}

std::vector<Key> TypedKeys(int n) {
  std::vector<Key> keys;
  for (int i = 0; i < n; ++i) keys.push_back(Key{static_cast<std::uint8_t>('a' + i), 0});
  return keys;
}

struct ApplyCase {
  const char* what;
  std::vector<InputEvent> events;
  Seen seen;
};

// Each expectation starts from an untouched Seen and sets only what its events should change, so a
// side effect on another device fails the case too.
std::vector<ApplyCase> ApplyCases() {
  using L = MouseButton;
  // Two keys more than the buffer holds are sent: the earliest stay, the last two are lost, and
  // each of those beeps once.
  Seen full;
  full.keys = TypedKeys(static_cast<int>(Keyboard::kCapacity));
  full.beeps = 2;
  Seen key;
  key.keys = {kA, kB};
  Seen left_click;
  left_click.mouse_presses = {1, 0};
  // Two downs in a row count one press; status 2 is bit 1 alone.
  Seen right_held;
  right_held.mouse_status = 2;
  right_held.mouse_presses = {0, 1};
  Seen both_held;
  // Bit 0 and bit 1 together: 1 + 2 = 3.
  both_held.mouse_status = 3;
  both_held.mouse_presses = {1, 1};
  Seen pad;
  pad.connected = true;
  pad.axis_move = 1234;
  pad.held = {false, true, false, false};
  pad.presses = {0, 1, 0, 0};
  // The release clears held, but the press of button 3, at index 2, is still there to be read.
  Seen pad_released;
  pad_released.connected = true;
  pad_released.presses = {0, 0, 1, 0};
  // Shared by the case of plugging in again and that of buttons 0 and 5, neither of which may
  // leave a trace beyond the connection.
  Seen plugged;
  plugged.connected = true;
  return {
      {"keys in order", {KeyPress{kA}, KeyPress{kB}}, key},
      {"a full buffer drops each key more with a beep", Keys(static_cast<int>(Keyboard::kCapacity) + 2), full},
      {"a click is one press, released", {MouseButtonChange{L::Left, true}, MouseButtonChange{L::Left, false}},
       left_click},
      {"a down while down is no second press",
       {MouseButtonChange{L::Right, true}, MouseButtonChange{L::Right, true}}, right_held},
      {"both buttons held", {MouseButtonChange{L::Left, true}, MouseButtonChange{L::Right, true}},
       both_held},
      {"an up without a down", {MouseButtonChange{L::Left, false}}, Seen{}},
      {"plug, axis, button", {GamePortPlug{true}, GamePortAxis{1234}, GamePortButton{2, true}}, pad},
      {"a button pressed and released",
       {GamePortPlug{true}, GamePortButton{3, true}, GamePortButton{3, false}}, pad_released},
      {"unplugging starts afresh",
       {GamePortPlug{true}, GamePortAxis{-500}, GamePortButton{1, true}, GamePortPlug{false}}, Seen{}},
      {"a controller plugged in again is fresh",
       {GamePortPlug{true}, GamePortButton{4, true}, GamePortPlug{false}, GamePortPlug{true}}, plugged},
      {"nothing without a controller", {GamePortAxis{99}, GamePortButton{1, true}}, Seen{}},
      {"a button outside 1..4", {GamePortPlug{true}, GamePortButton{0, true}, GamePortButton{5, true}},
       plugged},
  };
}

// Each case through the one function, through the queue, and in one batch after another.
TEST(ApplyInputEvent, ReachesTheMachinesDevicesAsTheyTakeInput) {
  for (const ApplyCase& c : ApplyCases()) {
    Machine direct{MachineConfig{}};
    for (const InputEvent& e : c.events) ApplyInputEvent(direct, e);
    const Seen seen = Look(direct);
    EXPECT_EQ(seen, c.seen) << c.what << ": " << Describe(seen);

    Machine queued{MachineConfig{}};
    InputQueue queue;
    for (const InputEvent& e : c.events) queue.Push(e);
    // True because there was something to apply, so every case needs at least one event. The
    // second call finds the queue emptied and returns false.
    EXPECT_TRUE(queue.ApplyTo(queued)) << c.what;
    EXPECT_FALSE(queue.ApplyTo(queued)) << c.what << ": applied once";
    const Seen seen_queued = Look(queued);
    EXPECT_EQ(seen_queued, c.seen) << c.what << " (queued): " << Describe(seen_queued);
  }
}

TEST(InputQueue, ARestEndsWhenInputComesFromAnotherThread) {
  Machine machine{MachineConfig{}};
  InputQueue queue;
  std::thread remote([&] {
    queue.Push(KeyPress{kA});
    queue.Push(MouseButtonChange{MouseButton::Left, true});
  });
  // The limit of 30 s lies well below the 60 s wait, so only a wait that ran out, or nearly did,
  // fails, and not a slow system.
  const auto start = std::chrono::steady_clock::now();
  // Returns as soon as the first event is there, which it may already be.
  queue.WaitFor(60 * kSecond);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  // The wait may end after the key alone; joining first makes sure that the mouse event is queued
  // too before the single ApplyTo.
  remote.join();
  queue.ApplyTo(machine);
  EXPECT_EQ(machine.keyboard.Pop(), kA);
  EXPECT_EQ(machine.MouseButtonStatus(), 1);
}

const std::vector<OperatorAction> kEveryAction = {
    ToggleReadingAids{}, MoveMarker{-1}, MoveMarker{3}, ToggleFullscreen{}, TakeScreenshot{},
};

TEST(OperatorQueue, ActionsReachTheWindowsSideAloneAndWakeItOnce) {
  Machine machine{MachineConfig{}};
  InputQueue input;
  // A plain int is enough: this thread reads it only after the join, and the later push is its
  // own.
  int wakes = 0;
  OperatorQueue actions([&] { ++wakes; });
  std::thread remote([&] {
    for (const OperatorAction& a : kEveryAction) actions.Push(a);
  });
  remote.join();
  EXPECT_EQ(wakes, 1) << "pushes before a take wake the window once";
  EXPECT_FALSE(input.ApplyTo(machine)) << "nothing came for the program";
  EXPECT_EQ(Look(machine), Seen{}) << "keyboard, mouse and game port untouched";

  std::vector<OperatorAction> seen;
  EXPECT_TRUE(actions.Take([&](const OperatorAction& a) { seen.push_back(a); }));
  EXPECT_EQ(seen, kEveryAction);
  EXPECT_FALSE(actions.Take([&](const OperatorAction& a) { seen.push_back(a); }));
  actions.Push(TakeScreenshot{});
  EXPECT_EQ(wakes, 2) << "a push after a take wakes again";
}

// A remote on its own thread feeds both queues while the program's side and the
// window's side take from them: each arrives whole and in order, each on its own side.
TEST(InputAndOperatorQueues, AreFedFromAnotherThreadWhileTaken) {
  // Keys: what the keyboard buffer holds, so that none is dropped however they come.
  constexpr int kEach = static_cast<int>(Keyboard::kCapacity);
  Machine machine{MachineConfig{}};
  InputQueue input;
  // Guards wake alone. The machine and taken are touched only by this thread.
  std::mutex mutex;
  std::condition_variable woken;
  bool wake = false;
  OperatorQueue actions([&] {
    {
      std::lock_guard lock(mutex);
      wake = true;
    }
    woken.notify_one();
  });
  std::thread remote([&] {
    for (int i = 0; i < kEach; ++i) {
      input.Push(KeyPress{Key{static_cast<std::uint8_t>('a' + i), 0}});
      actions.Push(MoveMarker{i});
    }
  });
  std::vector<OperatorAction> taken;
  // Turns a lost event into a failed comparison below instead of a test that never ends.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while ((static_cast<int>(machine.keyboard.size()) < kEach || static_cast<int>(taken.size()) < kEach) &&
         std::chrono::steady_clock::now() < give_up) {
    input.ApplyTo(machine);
    actions.Take([&](const OperatorAction& a) { taken.push_back(a); });
    // The flag catches a wake that came before the wait began. The 5 ms limit is needed because
    // only the operator queue signals here: a key that arrives without a wake is picked up on the
    // next pass.
    std::unique_lock lock(mutex);
    woken.wait_for(lock, std::chrono::milliseconds(5), [&] { return wake; });
    // Cleared under the lock and before the next Take, so a wake that comes later sets it again
    // and is not lost.
    wake = false;
  }
  remote.join();
  std::vector<OperatorAction> expected;
  for (int i = 0; i < kEach; ++i) expected.push_back(MoveMarker{i});
  EXPECT_EQ(taken, expected);
  EXPECT_EQ(Look(machine).keys, TypedKeys(kEach));
  // No beep means that no key met a full buffer.
  EXPECT_EQ(machine.speaker.beeps(), 0u);
}

}  // namespace
}  // namespace marquee
