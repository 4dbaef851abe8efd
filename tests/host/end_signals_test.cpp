#include "host/run/end_signals.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "host/headless/headless_host.h"
#include "machine/machine.h"

namespace marquee {
namespace {

Script Parse(const std::string& text) {
  Script script;
  std::string error;
  EXPECT_TRUE(ParseScript("t.script", text, script, &error)) << error;
  return script;
}

TEST(EndSignals, ASignalIsNotedAndEndsTheRunAtTheNextPoll) {
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    const EndSignals signals;
    Machine machine{MachineConfig{}};
    HeadlessHost host(machine, Parse("hold 60000\n"), ".", ".", &signals);
    machine.AttachHost(&host);
    EXPECT_EQ(signals.Pending(), 0);
    std::raise(signal);  // the process goes on: the handler only takes note
    EXPECT_EQ(signals.Pending(), signal);
    try {
      machine.KeyWaiting();
      ADD_FAILURE() << "the poll went on after signal " << signal;
    } catch (const EndRequested& end) {
      EXPECT_EQ(end.signal(), signal);
    }
    machine.AttachHost(nullptr);
  }
}

TEST(EndSignals, AHoldEndsAsSoonAsASignalComes) {
  const EndSignals signals;
  Machine machine{MachineConfig{}};
  // Without the signal the hold would last a minute.
  HeadlessHost host(machine, Parse("hold 60000\n"), ".", ".", &signals);
  machine.AttachHost(&host);
  // The signal comes from outside the poll, while the hold is under way.
  const pid_t self = getpid();
  const pid_t sender = fork();
  if (sender == 0) {
    usleep(50 * 1000);
    kill(self, SIGTERM);
    _exit(0);
  }
  EXPECT_THROW(
      {
        for (;;) machine.KeyWaiting();
      },
      EndRequested);
  waitpid(sender, nullptr, 0);
  machine.AttachHost(nullptr);
}

// Later ends wait for the first one's rescue, whatever they are and however many come;
// the process then ends by the first one's signal.
TEST(EndSignalsDeathTest, LaterEndsWaitAndTheFirstSignalEndsTheProcess) {
  struct Case {
    int first;
    int later;
  };
  for (const Case c : {Case{SIGTERM, SIGHUP}, Case{SIGHUP, SIGHUP}, Case{SIGINT, SIGTERM},
                       Case{SIGTERM, SIGTERM}}) {
    EXPECT_EXIT(
        {
          const EndSignals signals;
          std::raise(c.first);
          for (int i = 0; i < 5; ++i) std::raise(c.later);
          RequestEnd(SIGHUP, EndCause::DisplayLost);
          if (signals.Pending() != c.first || signals.Cause() != EndCause::Signal) _exit(1);
          signals.EndByPendingSignal();
          _exit(0);
        },
        ::testing::KilledBySignal(c.first), "")
        << c.first << " then " << c.later;
  }
}

TEST(EndSignalsDeathTest, ALostDisplayEndsLikeAClosedTerminal) {
  EXPECT_EXIT(
      {
        const EndSignals signals;
        RequestEnd(SIGHUP, EndCause::DisplayHung);
        std::raise(SIGTERM);  // waits, as every later end does
        try {
          ThrowIfEndRequested(&signals);
        } catch (const EndRequested& end) {
          if (end.signal() != SIGHUP || end.cause() != EndCause::DisplayHung) _exit(1);
        }
        signals.EndByPendingSignal();
        _exit(0);
      },
      ::testing::KilledBySignal(SIGHUP), "");
}

TEST(EndSignalsDeathTest, TheProcessEndsByThePendingSignal) {
  EXPECT_EXIT(
      {
        const EndSignals signals;
        signals.EndByPendingSignal();  // nothing pending: returns
        std::raise(SIGTERM);
        signals.EndByPendingSignal();
        _exit(0);
      },
      ::testing::KilledBySignal(SIGTERM), "");
}

}  // namespace
}  // namespace marquee
