// Wakes the window's wait for events on behalf of the program's thread, without the
// program's thread ever calling into SDL: on X11 a wake-up is a message to the X server,
// and a server that has stopped answering would hold the caller, which must stay free to
// write the rescue file. A thread of its own sends the wake-ups instead.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace marquee {

class SdlWaker {
 public:
  // Wake-ups are SDL events of `event_type` (from SDL_RegisterEvents).
  explicit SdlWaker(Uint32 event_type);
  ~SdlWaker();
  SdlWaker(const SdlWaker&) = delete;
  SdlWaker& operator=(const SdlWaker&) = delete;

  // Any thread: asks for a wake-up and returns at once; wake-ups asked for while one is
  // on its way are one. After Stop, nothing.
  void Wake();
  // Sends no more wake-ups and returns once the last has gone (the destructor does too).
  // Before a window goes: SDL sends a wake-up as a message to one of its windows.
  void Stop();

 private:
  void Run();

  Uint32 event_type_;
  std::mutex mutex_;
  std::condition_variable asked_;
  bool pending_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace marquee
