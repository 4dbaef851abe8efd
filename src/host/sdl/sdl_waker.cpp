#include "host/sdl/sdl_waker.h"

namespace marquee {

SdlWaker::SdlWaker(Uint32 event_type) : event_type_(event_type), thread_([this] { Run(); }) {}

SdlWaker::~SdlWaker() { Stop(); }

void SdlWaker::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  asked_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void SdlWaker::Wake() {
  {
    std::lock_guard lock(mutex_);
    pending_ = true;
  }
  asked_.notify_one();
}

void SdlWaker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    asked_.wait(lock, [this] { return pending_ || stopping_; });
    if (stopping_) break;
    pending_ = false;
    lock.unlock();
    SDL_Event event{};
    event.type = event_type_;
    SDL_PushEvent(&event);
    lock.lock();
  }
  // SDL keeps per-thread data (its error message) for a thread it did not make.
  lock.unlock();
  SDL_TLSCleanup();
}

}  // namespace marquee
