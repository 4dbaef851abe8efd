// The ends that come from outside a desktop program: SIGTERM (a logout, a shutdown),
// SIGHUP (a closed terminal) and SIGINT (Ctrl+C), and the display going away under the
// window (its connection lost, or a display server that no longer answers), which ends
// the program as a closed terminal would. The program must not lose its text to them, so
// they do not end it on the spot: the first one only notes itself, the program's next
// poll or wait sees the note and ends the run with EndRequested, the text goes to a
// rescue file, and then the first end's signal ends the process.
//
// Every later end, of any kind and any number, waits for the rescue: a closed terminal
// sends SIGHUP twice within a fraction of a millisecond (the shell passes it on, then the
// kernel sends its own), and a service manager follows SIGTERM with SIGHUP. Only SIGKILL
// ends the process before the rescue is written.
#pragma once

#include <csignal>
#include <exception>

namespace marquee {

// What ended the run.
enum class EndCause {
  Signal,       // one of the three signals
  DisplayLost,  // the window's display connection broke
  DisplayHung,  // the display server stopped answering
  WindowFailed, // the window's own thread failed (an error it could not go on from)
};

class EndSignals {
 public:
  // Installs the handlers. One object at a time; the destructor puts back the
  // default actions.
  EndSignals();
  ~EndSignals();
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

  // The signal that asked the program to end (for an end without a signal of its own,
  // the one that ends the process), 0 while none has.
  int Pending() const;
  // What the pending end is (meaningful only while one is).
  EndCause Cause() const;
  // Ends the process by the pending signal's default action, so that whoever sent it
  // sees the program end by it; returns only when no signal is pending.
  void EndByPendingSignal() const;
};

// Notes an end that does not come as a signal (`cause` is not Signal),
// ending the process by `signal` once the rescue is written. Does nothing when an end is
// already noted. Safe to call from any thread, and from a signal or error handler.
void RequestEnd(int signal, EndCause cause);

// Thrown from a front-end's poll or wait once an end has been noted.
class EndRequested : public std::exception {
 public:
  explicit EndRequested(int signal, EndCause cause = EndCause::Signal)
      : signal_(signal), cause_(cause) {}
  int signal() const { return signal_; }
  EndCause cause() const { return cause_; }
  const char* what() const noexcept override { return "ended by a signal"; }

 private:
  int signal_;
  EndCause cause_;
};

// What front-ends call at every poll and wait; `signals` may be null (no handlers).
inline void ThrowIfEndRequested(const EndSignals* signals) {
  if (!signals) return;
  if (const int signal = signals->Pending()) throw EndRequested(signal, signals->Cause());
}

}  // namespace marquee
