// The PC speaker's beep through SDL audio: an 800 Hz square wave for a quarter second,
// queued so that the program never waits for it. Without an audio device there is no
// sound and nothing else changes.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "machine/speaker.h"

namespace marquee {

// The samples of one beep (signed 16-bit, mono) at `rate` samples a second, with short
// ramps at both ends so that it starts and stops without a click.
std::vector<std::int16_t> BeepSamples(int rate);

class SdlBeeper : public BeepSink {
 public:
  static constexpr int kFrequency = 800;
  static constexpr int kMilliseconds = 250;

  // Returns nullptr when there is no audio device.
  static std::unique_ptr<SdlBeeper> Open();
  ~SdlBeeper() override;
  SdlBeeper(const SdlBeeper&) = delete;
  SdlBeeper& operator=(const SdlBeeper&) = delete;

  void PlayBeep() override;
  // Pauses the device once its queue has played out, so that an idle program does not
  // keep the audio thread feeding silence.
  void Service(std::uint64_t now_ms);

 private:
  SdlBeeper(SDL_AudioDeviceID device, int rate)
      : device_(device), samples_(BeepSamples(rate)) {}

  SDL_AudioDeviceID device_;
  std::vector<std::int16_t> samples_;
  bool playing_ = false;
  bool drained_ = false;
  std::uint64_t drained_since_ms_ = 0;
};

}  // namespace marquee
