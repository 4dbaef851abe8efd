// The part of the window that puts pictures on the screen: one of SDL's renderers with
// a texture, or the window's own surface. The window keeps one for its lifetime.
#pragma once

#include "machine/screen_picture.h"

namespace marquee {

class WindowOutput {
 public:
  virtual ~WindowOutput() = default;
  // Takes rows [first_row, end_row) of the picture; the whole picture when it has
  // nothing of this size yet.
  virtual void Upload(const Picture& picture, int first_row, int end_row) = 0;
  // Shows what was uploaded, letterboxed at 4:3 in the window.
  virtual void Present() = 0;
  // The window must be shown whole at the next present (it was uncovered or resized).
  virtual void Repaint() = 0;
  // What it held is gone (a renderer lost its textures): the next upload is taken whole.
  virtual void Lost() = 0;
  // The height of the 4:3 picture in the window's pixels; 0 when not known.
  virtual int OutputLines() const = 0;
  // What draws: "surface", or the name of SDL's renderer ("opengl", "software", ...).
  virtual const char* Name() const = 0;
};

}  // namespace marquee
