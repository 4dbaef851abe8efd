// Where a real-time front-end's pictures go: the window is one presenter, and a second
// output (another window system, a recorder) is another. The real-time host decides
// when a frame is due and hands over only the rows that changed; a presenter only keeps
// and shows them. A step that draws over the finished picture (an overlay, a flip) fits
// in front of a presenter as a presenter itself that passes the picture on.
#pragma once

#include "machine/screen_picture.h"
#include "machine/types.h"

namespace marquee {

class Presenter {
 public:
  virtual ~Presenter() = default;
  // Takes rows [first_row, end_row) of the finished picture. A presenter that has
  // nothing of this size yet takes the whole picture whatever the rows say.
  virtual void Upload(const Picture& picture, int first_row, int end_row) = 0;
  // Shows what was uploaded.
  virtual void Present() = 0;
  // True when the output must be shown again although nothing new was uploaded (it was
  // uncovered or resized), and after every upload until it is presented.
  virtual bool NeedsPresent() const = 0;
  // How often the output can show a new picture; the host presents no faster.
  virtual Nanos FramePeriod() const = 0;
  // How many lines of the output one picture fills (its height on the output), so that
  // a frame can be composed at the output's own vertical resolution; 0 when not known.
  virtual int OutputLines() const { return 0; }
  // How many columns a composed frame should have; 0 when the picture's own width will
  // do (the presenter widens it).
  virtual int OutputColumns() const { return 0; }
  // True when the next upload should be the whole picture, because the presenter keeps
  // none it could bring up to date by rows.
  virtual bool WantsWholePicture() const { return false; }
};

}  // namespace marquee
