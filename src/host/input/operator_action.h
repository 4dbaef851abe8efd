// What the operator asks of the front-end itself, which the program never sees: the
// window's reading aids and their reading line, fullscreen, a picture of the screen, the
// talent's window opened again.
// The window's keys and mouse wheel give these (host/sdl/key_translation.h); any other
// front-end (a remote, a test) gives them through the operator queue
// (host/bridge/operator_queue.h), and the window carries them out on its own thread.
//
// A new action is a new struct in the variant: every front-end that carries actions
// out then fails to build until it says what the new one does.
#pragma once

#include <functional>
#include <variant>

namespace marquee {

// The reading aids on, or off again.
struct ToggleReadingAids {
  friend bool operator==(const ToggleReadingAids&, const ToggleReadingAids&) = default;
};

// The reading line moves by `steps` marker steps: up for a negative count, down for a
// positive one (it stays inside the text area however far it is told).
struct MoveMarker {
  int steps = 0;
  friend bool operator==(const MoveMarker&, const MoveMarker&) = default;
};

// The window to fullscreen, or back.
struct ToggleFullscreen {
  friend bool operator==(const ToggleFullscreen&, const ToggleFullscreen&) = default;
};

// The visible screen to a picture file.
struct TakeScreenshot {
  friend bool operator==(const TakeScreenshot&, const TakeScreenshot&) = default;
};

// The talent's window, closed, to open again on its monitor (nothing when it is open, or
// when no talent's window was asked for).
struct ShowTalentScreen {
  friend bool operator==(const ShowTalentScreen&, const ShowTalentScreen&) = default;
};

using OperatorAction =
    std::variant<ToggleReadingAids, MoveMarker, ToggleFullscreen, TakeScreenshot, ShowTalentScreen>;

// Where a front-end's translation puts the operator's actions it makes.
using OperatorSink = std::function<void(const OperatorAction&)>;

}  // namespace marquee
