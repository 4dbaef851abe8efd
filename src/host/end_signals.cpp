#include "host/end_signals.h"

#include <signal.h>

#include <atomic>

namespace marquee {

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The one piece of state outside the objects the program passes around: a signal
// handler can reach nothing else. It is written only by the handler (on whichever
// thread the signal lands) and read by EndSignals on the program's thread, so it is a
// lock-free atomic, which a handler may use and threads may share.
std::atomic<int> pending_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void NoteEndSignal(int signal) {
  if (pending_signal.load() != 0) {
    // The program is already ending (writing its rescue file): a second signal means
    // "now", so it takes its default action.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  pending_signal.store(signal);
}

void SetAction(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // Interrupted reads and writes carry on: a signal must not turn into a disk error.
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
}

}  // namespace

EndSignals::EndSignals() {
  pending_signal.store(0);
  for (const int signal : kEndSignals) SetAction(signal, NoteEndSignal);
}

EndSignals::~EndSignals() {
  for (const int signal : kEndSignals) SetAction(signal, SIG_DFL);
}

int EndSignals::Pending() const { return pending_signal.load(); }

void EndSignals::EndByPendingSignal() const {
  const int signal = pending_signal.load();
  if (signal == 0) return;
  SetAction(signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  std::raise(signal);
}

}  // namespace marquee
