// One output of a front-end: a presenter backend (host/present/presenter.h), the frames
// made for it from the newest snapshot, and its overlays (host/present/overlay.h), drawn
// over those frames in the order they were added.
//
// While the prompter display's text area scrolls, a frame is composed at the output's
// lines with the area at its position at the frame's time (host/present/frame_composer.h);
// otherwise it is the snapshot's picture as it is, of which only the rows that changed go
// to the backend (with the rows the overlays change). Where every active overlay draws
// over a few rows alone and the backend can show such rows over the frame it scales
// (Presenter::TakesRowsOver), a composed frame goes to it at the picture's own width as
// without them, and only those rows at the output's size: the overlays cost what they draw. Text modes blink by the frame's
// time. Time is the machine's timeline; an output neither waits nor looks at a clock:
// whoever drives it does (the window loop, a virtual display), and hands it the newest
// snapshot and the one before it at every call. An output, its backend and its overlays
// are used on that one thread only (the window's, or the headless run's).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/present/frame_composer.h"
#include "host/present/frame_log.h"
#include "host/present/overlay.h"
#include "host/present/presenter.h"
#include "host/present/text_composer.h"
#include "host/snapshot/screen_snapshot.h"
#include "machine/types.h"

namespace marquee {

class Output {
 public:
  // Frames go to `backend`, which must outlive the output. With `exact`, frames show
  // video memory as it is. A line for every presented frame goes to `frame_log` when
  // given (until a write to it fails). `text` says how the display's text area is drawn
  // (host/present/text_drawing.h).
  Output(Presenter& backend, bool exact, LogFile* frame_log = nullptr,
         TextDrawing text = TextDrawing::Pixels);
  ~Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // Adds an overlay after those it has. At most kMostOverlays.
  void AddOverlay(std::unique_ptr<Overlay> overlay);
  static constexpr std::size_t kMostOverlays = 32;
  Presenter& backend() { return backend_; }

  // A frame of `screen` for time `t` would differ from what the backend shows, or the
  // backend needs presenting anyway.
  bool FrameWanted(const ScreenSnapshot& screen, Nanos t);
  // When a frame may next be wanted if no new snapshot comes, looking from `t` no
  // further than `horizon` ahead (`t + horizon` when nothing is foreseen).
  Nanos NextChange(const ScreenSnapshot& screen, Nanos t, Nanos horizon);
  // Hands the frame for time `t` to the backend; true when it is to be presented.
  // `before` is the latest snapshot `screen` steps on (for the rows the steps pushed out
  // of the text area), or any other.
  bool PrepareFrame(const ScreenSnapshot& screen, const ScreenSnapshot& before, Nanos t);
  // Presents what was handed over (the call in which a present may wait for the
  // refresh, which the window loop times on its own).
  void Present() { backend_.Present(); }
  // PrepareFrame, then Present when it is to be presented; false when nothing was.
  bool PresentFrame(const ScreenSnapshot& screen, const ScreenSnapshot& before, Nanos t);
  // The frame last presented went to the output at `shown_at`.
  void LogFrame(Nanos shown_at);
  // The text area's position the last frame handed on showed, in frame rows (0 for a
  // picture as it is).
  double shown_position() const { return last_position_; }
  // Crisp text is drawn with `face` in place of the one the display font was made from.
  void SetFace(std::unique_ptr<CrispFace> face);
  // Crisp text is drawn with the faces at `paths` (DefaultCrispFacePaths() unless told),
  // opened when first needed.
  void SetFacePaths(CrispFacePaths paths) { face_paths_ = std::move(paths); }
  // What the crisp text's glyphs take, in bytes (0 while none were drawn).
  std::size_t glyph_bytes() const { return text_composer_ ? text_composer_->glyph_bytes() : 0; }

  // The backend lost what it showed: the next frame goes to it whole.
  void Lost();
  // The output must be shown whole again (it was uncovered or resized).
  void Repaint() { backend_.Repaint(); }

 private:
  using OverlaySet = std::uint32_t;  // a bit for each overlay that is active

  // The display's text area scrolls and frames are composed with it at their time, or
  // its text is drawn crisp.
  bool Composing(const ScreenSnapshot& screen);
  // The display's lines are drawn with the face over frames of `screen` (which opens
  // the face the first time; without one the text stays pixels, said once).
  bool Crisp(const ScreenSnapshot& screen);
  OverlaySet ActiveOverlays(const ScreenSnapshot& screen) const;
  int LeastWidth(OverlaySet active) const;
  // The composer for the backend's current size (made anew when it changed); true when
  // it was made anew.
  bool FitComposer(const ScreenSnapshot& screen, OverlaySet active);
  // The active overlays draw over rows alone, which the backend takes over a frame of
  // `lines` it scales itself.
  bool RowsOver(OverlaySet active, int lines) const;
  void PresentComposed(const ScreenSnapshot& screen, const ScreenSnapshot& before, Nanos t,
                       OverlaySet active);
  // The composed frame as it is, and the rows the overlays draw over at the output's size.
  void HandOnRowsOver(const ScreenSnapshot& screen, Nanos t, OverlaySet active);
  void PresentPlain(const ScreenSnapshot& screen, Nanos t, OverlaySet active);
  // Applies the active overlays to `frame`, of which rows `changed` differ from the last
  // frame handed on, hands the result's changed rows to the backend, and lets the
  // overlays put back what they drew over.
  void HandOn(Picture& frame, RowSet changed, const ScreenSnapshot& screen, Nanos t,
              OverlaySet active);
  // Forgets everything the backend holds: the next frame goes whole.
  void ForgetShown();

  Presenter& backend_;
  bool exact_;
  LogFile* frame_log_;
  TextDrawing text_;
  std::unique_ptr<TextComposer> text_composer_;
  CrispFacePaths face_paths_ = DefaultCrispFacePaths();
  bool face_failed_ = false;
  std::vector<std::unique_ptr<Overlay>> overlays_;
  OverlaySet applied_ = 0;  // the overlays applied to the last frame handed on
  std::vector<Picture*> drawn_on_;  // during HandOn: the frame each overlay was given

  std::unique_ptr<FrameComposer> composer_;
  Picture composed_;
  bool composed_shown_ = false;  // the backend holds composed_
  std::uint64_t composed_serial_ = 0;
  double composed_position_ = 0;

  Picture plain_;  // a copy of the plain picture the backend holds
  bool plain_shown_ = false;
  std::uint64_t plain_serial_ = 0;
  bool plain_phase_ = true;

  // While overlays are active: the frame they are drawn over, widened where they need.
  Picture kept_;
  // While they draw over rows alone: those rows at the output's size (the rest unused),
  // and the frame's column under each of its columns.
  Picture over_;
  std::vector<int> over_columns_;
  int over_columns_for_ = -1;

  const Picture* last_ = nullptr;  // the frame last presented, before its overlays
  double last_position_ = 0;
  std::unique_ptr<FrameLog> log_;
};

}  // namespace marquee
