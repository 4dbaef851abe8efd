// The PC speaker. The program only ever sounds one short beep; the front-end plays it
// (or, headless, just counts it).
#pragma once

#include <cstdint>

namespace marquee {

class BeepSink {
 public:
  virtual ~BeepSink() = default;
  virtual void PlayBeep() = 0;
};

class Speaker {
 public:
  void SetSink(BeepSink* sink) { sink_ = sink; }
  void Beep() {
    ++beeps_;
    if (sink_) sink_->PlayBeep();
  }
  std::uint64_t beeps() const { return beeps_; }

 private:
  BeepSink* sink_ = nullptr;
  std::uint64_t beeps_ = 0;
};

}  // namespace marquee
