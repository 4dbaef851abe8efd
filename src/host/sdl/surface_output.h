// A window's pictures through its own surface (SDL_GetWindowSurface): the program
// scales the picture into it and hands the changed rows to the window system (on X11 a
// shared-memory image the server copies from). Where there is no graphics card this
// costs a fraction of a renderer on a software rasteriser: a frame is one widening per
// distinct source row and a copy for every other line, and only rows that changed are
// drawn and handed on. Rows over the picture at the window's own size (the reading aids)
// are copied over the scaled rows they cover. A presenter (host/present/presenter.h) of
// that window.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "host/sdl/picture_scaler.h"
#include "host/present/presenter.h"

namespace marquee {

class SurfaceOutput : public Presenter {
 public:
  // False when the window has no surface to draw into.
  static bool Available(SDL_Window* window) { return SDL_GetWindowSurface(window) != nullptr; }
  explicit SurfaceOutput(SDL_Window* window) : window_(window) {}

  void Upload(const Picture& picture, int first_row, int end_row) override;
  void TakeWhole(Picture& picture) override;
  // Where the picture's 4:3 box in the window is `width` x `height`.
  bool TakesRowsOver(int width, int height) const override;
  void UploadOver(const Picture& over, const RowSet& rows) override;
  void Present() override;
  bool NeedsPresent() const override { return needs_present_; }
  Nanos FramePeriod() const override;
  int OutputLines() const override;
  void Repaint() override { whole_ = needs_present_ = true; }
  void Lost() override { whole_ = needs_present_ = true; }
  const char* Name() const override { return "surface"; }

 private:
  // Draws source rows [first, end) of the kept picture; the rows of the window it wrote.
  RowSpan Draw(SDL_Surface* surface, const Box& box, int first, int end);
  // Hands rows [first, end) of the staging buffer to the surface in its own format.
  void Convert(SDL_Surface* surface, int first, int end);
  // The box's rows over the picture that are not to be shown any more: the picture's
  // rows under them are drawn again.
  void DropOver(int first, int end);
  // Copies the rows over the picture among `rows` (target rows) into the surface; the
  // target rows it wrote are added to `written`.
  void DrawOver(SDL_Surface* surface, const Box& box, const RowSet& rows, RowSet& written);
  // The box the picture stands in, in a window of the surface's size.
  Box PictureBox() const;

  SDL_Window* window_;
  Picture kept_;                     // the last picture, as uploaded
  std::vector<std::uint8_t> dirty_;  // its rows changed since the last present
  bool whole_ = true;                // draw and show all of the window
  bool needs_present_ = true;
  int surface_w_ = 0;
  int surface_h_ = 0;
  PictureScaler scaler_;
  // The window in 0x00RRGGBB, where the surface has another format.
  std::vector<std::uint32_t> staging_;
  std::vector<SDL_Rect> rects_;
  // Rows at the window's size over the picture, by row of the box: which of them are
  // shown, and which changed since the last present.
  Picture over_;
  std::vector<std::uint8_t> over_in_;
  std::vector<std::uint8_t> over_dirty_;
  bool over_given_ = false;  // rows over came with the frame to be presented
};

}  // namespace marquee
