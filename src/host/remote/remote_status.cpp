#include "host/remote/remote_status.h"

namespace marquee {

// A first form; the display's own reports fill in the rest.
RemoteStatus ComposeStatus(const PrompterStatus& prompter, const OperatorView& view, Nanos now) {
  RemoteStatus status;
  status.showing = prompter.showing();
  status.paused = prompter.paused();
  status.screen = prompter.showing() ? "display" : "other";
  status.countdown = prompter.countdown();
  status.elapsed_ms = prompter.Elapsed(now) / kMillisecond;
  status.aids = view.aids;
  return status;
}

}  // namespace marquee
