// The presentation: what a frame shows at a given moment, made from a snapshot of the
// screen (the picture video memory gives, and the panning register) and scaled to the
// host's size.
//
// Video memory moves the text area in whole rows, one step at a time. Between two steps
// the presentation shows the area at its position at the frame's time: the last step is
// spread over the time until the next one is due, so at a steady speed every frame moves
// the text by the same distance. The area lags memory by what remains of the last step
// and never runs ahead of it: when the steps stop (a pause, a turn, an end, leaving) the
// last step completes and the picture stands where memory is, with no step back. The
// rows the last step pushed out of the area are taken from the snapshot before, so the
// edge the text leaves at moves as smoothly as the rest.
//
// With `exact` set, frames show video memory as it is (scaled), as the window always did.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <vector>

#include "host/present/snapshot_before.h"
#include "host/present/text_drawing.h"
#include "host/snapshot/screen_snapshot.h"
#include "machine/screen_picture.h"
#include "machine/panning.h"
#include "machine/prompter_status.h"
#include "machine/types.h"

namespace marquee {

// Rows of the area the content stands behind memory at time `t` (signed like
// PanningState::last_rows: positive while the area still has part of an upward step to
// go), 0 when nothing scrolls or the last step is complete.
double AreaLag(const PanningState& panning, Nanos t, bool step_under_way = false);

// Where the content of the area stands at `t`, in source rows: the register's position
// less the lag. Increases as the text moves up.
double AreaPosition(const PanningState& panning, Nanos t, bool step_under_way = false);

struct PresentationOptions {
  int width = 1280;
  int height = 960;
  bool exact = false;
  // How an output made with these options draws the display's text area (outputs only;
  // the composer itself draws pixels).
  TextDrawing text = TextDrawing::Pixels;
};

class FrameComposer {
 public:
  explicit FrameComposer(PresentationOptions options);

  // The frame for time `t` from `snapshot` (the latest the program left), into `frame`
  // at the options' size. The composer keeps a copy of the snapshot before it.
  void Compose(const ScreenSnapshot& snapshot, Nanos t, Picture& frame);
  // The same with the snapshot before kept by the caller: the latest it had of which
  // `snapshot` steps on (StepsOn), or any other when there is none. Nothing is copied.
  void Compose(const ScreenSnapshot& snapshot, const ScreenSnapshot& before, Nanos t,
               Picture& frame);
  // The same, leaving the area's rows for which `drawn_over` says true (given their
  // content row) as they were: what is drawn over them afterwards fills them whole.
  using DrawnOver = std::function<bool(std::int64_t content)>;
  void Compose(const ScreenSnapshot& snapshot, const ScreenSnapshot& before, Nanos t,
               Picture& frame, const DrawnOver& drawn_over);

  const PresentationOptions& options() const { return options_; }
  // The area's position a frame for `t` would show, in host rows (see shown_position).
  double PositionAt(const ScreenSnapshot& snapshot, Nanos t) const;
  // The area's position the last frame showed, in host rows (0 without an area).
  double shown_position() const { return shown_position_; }

  // What the last frame showed of the display's text area, for drawing the text over it
  // (host/present/text_composer.h): the content row (the screen row plus the register's
  // position, as ScriptView rows are counted) under the middle of each frame row, or
  // kNoContent where the row is not the area's; and where content row 0 stands, in
  // frame rows: content row u is shown from frame row u * rows + content_top.
  static constexpr std::int64_t kNoContent = INT64_MIN;
  const std::vector<std::int64_t>& content_rows() const { return content_rows_; }
  double content_top() const { return content_top_; }

 private:
  // The picture (this snapshot's, or the one before it) and source row that content
  // row `content` of the area comes from; nullptr for background.
  const std::uint32_t* AreaRow(const ScreenSnapshot& snapshot, const ScreenSnapshot& before,
                               const Picture& picture, std::int64_t content) const;
  // The area moves between steps in frames of this snapshot's picture.
  bool Smooth(const ScreenSnapshot& snapshot, const Picture& picture) const;

  PresentationOptions options_;
  std::vector<int> columns_;  // source column of each frame column
  int columns_for_ = -1;      // the source width columns_ was made for
  // The snapshot before the current one, for the rows the last step pushed out.
  SnapshotBefore before_;
  double shown_position_ = 0;
  std::vector<std::int64_t> content_rows_;
  double content_top_ = 0;
};

}  // namespace marquee
