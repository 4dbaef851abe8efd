// The window front-end's outputs: each an SDL window of its own and the output that
// serves it (host/present/output.h), in the order the window loop serves them (the first
// paces the frames, and is the operator's). A window's events name it, and reach only its
// own output.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "host/present/output.h"
#include "host/sdl/sdl_window.h"

namespace marquee {

class SdlOutputs {
 public:
  struct Entry {
    Entry(std::unique_ptr<SdlWindow> shown_in, bool exact, LogFile* frame_log, TextDrawing text)
        : window(std::move(shown_in)), output(*window, exact, frame_log, text) {}
    std::unique_ptr<SdlWindow> window;  // goes after the output that presents to it
    Output output;
  };

  // Adds `window` (not null) with an output of its own (see Output), after the others;
  // returns them, for the output's overlays.
  Entry& Add(std::unique_ptr<SdlWindow> window, bool exact, LogFile* frame_log = nullptr,
             TextDrawing text = TextDrawing::Pixels);

  // The entry whose window SDL numbers `id`; nullptr when it is none of these.
  Entry* Find(Uint32 id);
  // Does what `event` means for its window's output alone (shown whole again when
  // uncovered, resized, restored or shown) and returns its entry; nullptr when the
  // window is none of these.
  Entry* HandleWindowEvent(const SDL_WindowEvent& event);
  // The renderers lost their textures (SDL tells it without naming a window): every
  // output goes whole to its window next.
  void RenderReset();

  bool empty() const { return entries_.empty(); }
  Entry& front() { return *entries_.front(); }
  Entry& operator[](std::size_t index) { return *entries_[index]; }
  std::size_t size() const { return entries_.size(); }
  // The outputs, in order, for the window loop.
  std::vector<Output*> outputs() const;

 private:
  std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace marquee
