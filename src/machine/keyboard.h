// The keyboard BIOS buffer: a ring of 15 (ascii, scan) pairs. A key that arrives while
// the buffer is full is refused; the machine answers that with a beep.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "machine/types.h"

namespace marquee {

class Keyboard {
 public:
  static constexpr std::size_t kCapacity = 15;

  // False when the buffer is full and the key was dropped.
  bool Push(Key key);
  std::optional<Key> Peek() const;
  std::optional<Key> Pop();
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  std::array<Key, kCapacity> ring_{};
  std::size_t head_ = 0;
  std::size_t size_ = 0;
};

}  // namespace marquee
