#include "host/run/end_signals.h"

#include <signal.h>

#include <atomic>

namespace marquee {

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The one piece of state outside the objects the program passes around: a signal
// handler (and Xlib's error handler) can reach nothing else. It holds the first end's
// signal in its low byte and its cause above, 0 while none has come; it is set once, by
// whichever thread the end reaches first, and read by the program's thread, so it is a
// lock-free atomic, which a handler may use and threads may share.
std::atomic<int> pending_end{0};
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int Encode(int signal, EndCause cause) { return signal | (static_cast<int>(cause) << 8); }

void Note(int signal, EndCause cause) {
  // Only the first end counts: the later ones wait for its rescue, and the process ends
  // by the first one's signal.
  int none = 0;
  pending_end.compare_exchange_strong(none, Encode(signal, cause));
}

extern "C" void NoteEndSignal(int signal) { Note(signal, EndCause::Signal); }

void SetAction(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  // While one handler runs the others wait: two signals that are pending at once would
  // otherwise run their handlers nested, the later one first. (The kernel hands over
  // signals pending together lowest number first; which of two came first is not kept.)
  sigemptyset(&action.sa_mask);
  for (const int end : kEndSignals) sigaddset(&action.sa_mask, end);
  // Interrupted reads and writes carry on: a signal must not turn into a disk error,
  // nor cut the rescue file short.
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
}

}  // namespace

void RequestEnd(int signal, EndCause cause) { Note(signal, cause); }

EndSignals::EndSignals() {
  pending_end.store(0);
  for (const int signal : kEndSignals) SetAction(signal, NoteEndSignal);
}

EndSignals::~EndSignals() {
  for (const int signal : kEndSignals) SetAction(signal, SIG_DFL);
}

int EndSignals::Pending() const { return pending_end.load() & 0xFF; }

EndCause EndSignals::Cause() const { return static_cast<EndCause>(pending_end.load() >> 8); }

void EndSignals::EndByPendingSignal() const {
  const int signal = Pending();
  if (signal == 0) return;
  SetAction(signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  // raise() sends the signal to the calling thread; its default action ends the
  // whole process, whichever thread calls this.
  std::raise(signal);
}

}  // namespace marquee
