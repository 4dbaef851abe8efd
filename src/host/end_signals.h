// The signals that end a desktop program from outside: SIGTERM (a logout, a shutdown),
// SIGHUP (a closed terminal) and SIGINT (Ctrl+C). The program must not lose its text
// to them, so they do not end it on the spot: the handler only notes the signal, the
// front-end's next poll or wait sees the note and ends the run with EndRequested, and
// main writes the text to a rescue file before it lets the signal end the process.
// A second signal that arrives meanwhile ends the process at once, as usual.
#pragma once

#include <csignal>
#include <exception>

namespace marquee {

class EndSignals {
 public:
  // Installs the handlers. One object at a time; the destructor puts back the
  // default actions.
  EndSignals();
  ~EndSignals();
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

  // The signal that asked the program to end, 0 while none has.
  int Pending() const;
  // Ends the process by the pending signal's default action, so that whoever sent it
  // sees the program end by it; returns only when no signal is pending.
  void EndByPendingSignal() const;
};

// Thrown from a front-end's poll or wait once an end signal has arrived.
class EndRequested : public std::exception {
 public:
  explicit EndRequested(int signal) : signal_(signal) {}
  int signal() const { return signal_; }
  const char* what() const noexcept override { return "ended by a signal"; }

 private:
  int signal_;
};

// What front-ends call at every poll and wait; `signals` may be null (no handlers).
inline void ThrowIfEndRequested(const EndSignals* signals) {
  if (!signals) return;
  if (const int signal = signals->Pending()) throw EndRequested(signal);
}

}  // namespace marquee
