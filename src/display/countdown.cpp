#include "display/countdown.h"

#include "display/pad_controls.h"
#include "display/status_report.h"
#include "screen/device_services.h"

namespace marquee {

namespace {

// Tells the front-end no countdown once it is over, however it ends.
struct CountdownReport {
  Machine& machine;
  ~CountdownReport() { machine.prompter.SetCountdown(0); }
};

}  // namespace

CountdownEnd CountDown(Machine& machine, Session& session) {
  const int seconds = session.settings.CountdownSeconds();
  if (seconds == 0) return CountdownEnd::Start;
  const PausedReport waiting(machine, DisplayPhase::Countdown);
  const CountdownReport report{machine};
  const Nanos end = machine.clock.Now() + seconds * kSecond;
  // The polls find nothing most of the time: from the sixteenth on each lets a
  // millisecond pass, so the wait costs no host core and ends within a millisecond.
  for (Nanos now = machine.clock.Now(); now < end; now = machine.clock.Now()) {
    machine.prompter.SetCountdown(static_cast<int>((end - now + kSecond - 1) / kSecond));
    const std::string key = ReadKeyText(machine);
    if (key == "\x1b") return CountdownEnd::Leave;
    if (!key.empty()) return CountdownEnd::Start;
    switch (ReadPad(machine, session)) {
      case PadAction::None: break;
      case PadAction::Leave: return CountdownEnd::Leave;
      default: return CountdownEnd::Start;
    }
  }
  return CountdownEnd::Start;
}

}  // namespace marquee
