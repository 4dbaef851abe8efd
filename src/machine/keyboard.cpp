#include "machine/keyboard.h"

namespace marquee {

bool Keyboard::Push(Key key) {
  if (size_ == kCapacity) return false;
  ring_[(head_ + size_) % kCapacity] = key;
  ++size_;
  return true;
}

std::optional<Key> Keyboard::Peek() const {
  if (size_ == 0) return std::nullopt;
  return ring_[head_];
}

std::optional<Key> Keyboard::Pop() {
  if (size_ == 0) return std::nullopt;
  Key key = ring_[head_];
  head_ = (head_ + 1) % kCapacity;
  --size_;
  return key;
}

}  // namespace marquee
