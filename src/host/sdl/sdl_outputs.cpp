#include "host/sdl/sdl_outputs.h"

namespace marquee {

SdlOutputs::Entry& SdlOutputs::Add(std::unique_ptr<SdlWindow> window, bool exact,
                                   LogFile* frame_log, TextDrawing text) {
  entries_.push_back(std::make_unique<Entry>(std::move(window), exact, frame_log, text));
  return *entries_.back();
}

SdlOutputs::Entry* SdlOutputs::Find(Uint32 id) {
  for (const auto& entry : entries_) {
    if (entry->window->id() == id) return entry.get();
  }
  return nullptr;
}

SdlOutputs::Entry* SdlOutputs::HandleWindowEvent(const SDL_WindowEvent& event) {
  Entry* entry = Find(event.windowID);
  if (!entry) return nullptr;
  switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN: entry->output.Repaint(); break;
    default: break;
  }
  return entry;
}

void SdlOutputs::RenderReset() {
  for (const auto& entry : entries_) entry->output.Lost();
}

std::vector<Output*> SdlOutputs::outputs() const {
  std::vector<Output*> outputs;
  for (const auto& entry : entries_) outputs.push_back(&entry->output);
  return outputs;
}

}  // namespace marquee
