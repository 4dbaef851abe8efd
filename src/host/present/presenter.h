// Where an output's pictures go: the one backend interface, whatever shows them (a
// window through one of SDL's renderers or its own surface, a virtual display, a test's
// recorder). The output (host/present/output.h) decides what a frame shows and hands over
// only the rows that changed; a presenter only keeps and shows them.
#pragma once

#include "host/present/row_set.h"
#include "machine/screen_picture.h"
#include "machine/types.h"

namespace marquee {

class Presenter {
 public:
  virtual ~Presenter() = default;
  // Takes rows [first_row, end_row) of the finished picture. A presenter that has
  // nothing of this size yet takes the whole picture whatever the rows say. Several
  // uploads may come before a present, each with rows of the same picture.
  virtual void Upload(const Picture& picture, int first_row, int end_row) = 0;
  // Takes the whole of `picture`, which it may take over: `picture` then holds the
  // pixels of an earlier one (any size), for the caller to make its next frame in. So a
  // backend that keeps what it is given keeps a frame without copying it.
  virtual void TakeWhole(Picture& picture) { Upload(picture, 0, picture.height); }
  // Shows what was uploaded (letterboxed at 4:3 where the output is of another shape).
  virtual void Present() = 0;
  // True when the output must be shown again although nothing new was uploaded (it was
  // uncovered or resized), and after every upload until it is presented.
  virtual bool NeedsPresent() const = 0;
  // How often the output can show a new picture; no faster are frames presented to it.
  virtual Nanos FramePeriod() const = 0;
  // How many lines of the output one picture fills (its height on the output), so that
  // a frame can be composed at the output's own vertical resolution; 0 when not known.
  virtual int OutputLines() const = 0;
  // How many columns a composed frame should have; 0 when the picture's own width will
  // do (the presenter widens it).
  virtual int OutputColumns() const { return 0; }
  // Whether a frame of the output's own `width` x `height` may come to it as a picture
  // at the picture's own width (which it scales, as ever) with a few rows at the output's
  // size over it (UploadOver), so that what is drawn over a few rows (the reading aids)
  // costs those rows alone. When not, such frames come whole at the output's size.
  virtual bool TakesRowsOver(int width, int height) const {
    (void)width;
    (void)height;
    return false;
  }
  // Rows `rows` of `over`, a picture of the output's size, shown instead of those rows of
  // the scaled picture uploaded for the same frame. They hold for that frame: a frame
  // presented without them has none over it.
  virtual void UploadOver(const Picture& over, const RowSet& rows) {
    (void)over;
    (void)rows;
  }
  // The output must be shown whole at the next present (it was uncovered or resized).
  virtual void Repaint() = 0;
  // What it held is gone (a renderer lost its textures): the next upload is taken whole.
  virtual void Lost() = 0;
  // What draws: "surface", the name of SDL's renderer ("opengl", "software", ...), ...
  virtual const char* Name() const = 0;
};

}  // namespace marquee
