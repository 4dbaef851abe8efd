#include "host/sdl/sdl_beeper.h"

#include <algorithm>

#include "host/sdl/audio_library_messages.h"

namespace marquee {

namespace {
// Time the device's own buffer needs to play out after the queue has run dry.
constexpr std::uint64_t kTailMs = 200;
}  // namespace

std::vector<std::int16_t> BeepSamples(int rate) {
  const int count = rate * SdlBeeper::kMilliseconds / 1000;
  const int ramp = std::max(1, rate / 500);  // 2 ms
  const double half_period = static_cast<double>(rate) / (2.0 * SdlBeeper::kFrequency);
  std::vector<std::int16_t> samples(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    const bool high = static_cast<long>(i / half_period) % 2 == 0;
    const int envelope = std::min({ramp, i + 1, count - i});
    const int amplitude = 6000 * envelope / ramp;
    samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(high ? amplitude : -amplitude);
  }
  return samples;
}

std::unique_ptr<SdlBeeper> SdlBeeper::Open() {
  SilenceAudioLibraryMessages();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = nullptr;  // queued
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID device =
      SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::unique_ptr<SdlBeeper>(new SdlBeeper(device, have.freq));
}

SdlBeeper::~SdlBeeper() {
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlBeeper::PlayBeep() {
  const auto bytes = static_cast<Uint32>(samples_.size() * sizeof(std::int16_t));
  // Beeps that come while one is still queued merge into it rather than piling up.
  if (SDL_GetQueuedAudioSize(device_) > bytes / 2) return;
  SDL_QueueAudio(device_, samples_.data(), bytes);
  SDL_PauseAudioDevice(device_, 0);
  playing_ = true;
  drained_ = false;
}

void SdlBeeper::Service(std::uint64_t now_ms) {
  if (!playing_) return;
  if (SDL_GetQueuedAudioSize(device_) > 0) {
    drained_ = false;
    return;
  }
  if (!drained_) {
    drained_ = true;
    drained_since_ms_ = now_ms;
    return;
  }
  if (now_ms - drained_since_ms_ >= kTailMs) {
    SDL_PauseAudioDevice(device_, 1);
    playing_ = false;
  }
}

}  // namespace marquee
