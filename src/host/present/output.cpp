#include "host/present/output.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <utility>

#include "host/present/picture_scale.h"
#include "host/present/picture_shape.h"

namespace marquee {

namespace {

// Rows [first, end) in which `picture` differs from `shown` (of the same size).
RowSpan RowsThatDiffer(const Picture& picture, const Picture& shown) {
  const auto width = static_cast<std::size_t>(picture.width);
  auto differs = [&](int y) {
    const std::size_t at = static_cast<std::size_t>(y) * width;
    return std::memcmp(&picture.pixels[at], &shown.pixels[at], width * sizeof(std::uint32_t)) != 0;
  };
  int first = 0;
  while (first < picture.height && !differs(first)) ++first;
  int end = picture.height;
  while (end > first && !differs(end - 1)) --end;
  return {first, end};
}

// Frames are composed at least this high when the backend does not know its lines.
constexpr int kUnknownLines = 200;

}  // namespace

Output::Output(Presenter& backend, bool exact, LogFile* frame_log, TextDrawing text)
    : backend_(backend), exact_(exact), frame_log_(frame_log), text_(text) {}

Output::~Output() = default;

void Output::AddOverlay(std::unique_ptr<Overlay> overlay) {
  if (!overlay || overlays_.size() >= kMostOverlays) return;
  overlays_.push_back(std::move(overlay));
  ForgetShown();
}

bool Output::Composing(const ScreenSnapshot& screen) {
  // From the first step on: until then the area stands where memory has it, and the
  // composition at position 0 is the plain picture, so the change of path is unseen.
  const PanningState& panning = screen.panning;
  if (!exact_ && !screen.blinks && panning.Scrolls() && panning.steps > 0) return true;
  return Crisp(screen);
}

void Output::SetFace(std::unique_ptr<CrispFace> face) {
  text_composer_ = std::make_unique<TextComposer>(std::move(face));
  face_failed_ = false;
  ForgetShown();
}

bool Output::Crisp(const ScreenSnapshot& screen) {
  if (text_ == TextDrawing::Pixels || face_failed_ || screen.blinks || !screen.prompter.showing()) {
    return false;
  }
  const ScriptView& view = screen.prompter.script_view();
  if (view.area_end() <= view.area_first() || !CrispFor(text_, view.look().font_digest)) return false;
  if (!text_composer_) {
    std::string error;
    std::unique_ptr<CrispFace> face = CrispFace::Open(face_paths_, &error);
    if (!face) {
      face_failed_ = true;
      std::cerr << "marquee: the text area shows the font's pixels: " << error << "\n";
      return false;
    }
    text_composer_ = std::make_unique<TextComposer>(std::move(face));
  }
  return true;
}

Output::OverlaySet Output::ActiveOverlays(const ScreenSnapshot& screen) const {
  OverlaySet active = 0;
  for (std::size_t i = 0; i < overlays_.size(); ++i) {
    if (overlays_[i]->Active(screen)) active |= OverlaySet{1} << i;
  }
  return active;
}

int Output::LeastWidth(OverlaySet active) const {
  int least = 0;
  for (std::size_t i = 0; i < overlays_.size(); ++i) {
    if (active & (OverlaySet{1} << i)) least = std::max(least, overlays_[i]->LeastWidth());
  }
  return least;
}

bool Output::RowsOver(OverlaySet active, int lines) const {
  if (active == 0 || lines <= 0 || backend_.OutputColumns() > 0) return false;
  const int width = picture_shape::WidthFor(lines);
  if (!backend_.TakesRowsOver(width, lines)) return false;
  for (std::size_t i = 0; i < overlays_.size(); ++i) {
    if ((active & (OverlaySet{1} << i)) && !overlays_[i]->RowsDrawn(width, lines)) return false;
  }
  return true;
}

bool Output::FitComposer(const ScreenSnapshot& screen, OverlaySet active) {
  const int known = backend_.OutputLines();
  const int lines = known > 0 ? known : kUnknownLines;
  int columns = backend_.OutputColumns();
  // What is drawn over the frame is drawn at the output's own shape: over the whole
  // frame, or over its rows alone where the backend scales the rest.
  if (columns <= 0 && LeastWidth(active) > 0 && !RowsOver(active, known)) {
    columns = picture_shape::WidthFor(lines);
  }
  // Crisp text is drawn at the output's own columns.
  if (columns <= 0 && Crisp(screen)) columns = picture_shape::WidthFor(lines);
  const int width = columns > 0 ? columns : (screen.on.width > 0 ? screen.on.width : 320);
  if (composer_ && composer_->options().height == lines && composer_->options().width == width) {
    return false;
  }
  // The content is scaled once to the output's lines and the backend widens it.
  composer_ = std::make_unique<FrameComposer>(PresentationOptions{width, lines, false});
  composed_shown_ = false;
  return true;
}

bool Output::FrameWanted(const ScreenSnapshot& screen, Nanos t) {
  if (backend_.NeedsPresent()) return true;
  const OverlaySet active = ActiveOverlays(screen);
  if (active != applied_) return true;
  for (std::size_t i = 0; i < overlays_.size(); ++i) {
    if ((active & (OverlaySet{1} << i)) && overlays_[i]->NeedsRedraw(screen, t)) return true;
  }
  if (Composing(screen)) {
    if (FitComposer(screen, active) || !composed_shown_ || screen.serial != composed_serial_) {
      return true;
    }
    return composer_->PositionAt(screen, t) != composed_position_;
  }
  if (!Usable(screen.on)) return false;
  return !plain_shown_ || screen.serial != plain_serial_ ||
         (screen.blinks && BlinkPhaseOn(t) != plain_phase_);
}

Nanos Output::NextChange(const ScreenSnapshot& screen, Nanos t, Nanos horizon) {
  if (FrameWanted(screen, t)) return t;
  // A step still spreading over the time to the next one moves the area at every refresh.
  if (Composing(screen) && AreaLag(screen.panning, t, screen.step_under_way) != 0) return t;
  if (!screen.blinks) return t + horizon;
  // The next change of the blink phase, to the millisecond.
  const bool phase = BlinkPhaseOn(t);
  Nanos next = t;
  while (next - t < horizon && BlinkPhaseOn(next) == phase) next += kMillisecond;
  return next;
}

void Output::HandOn(Picture& frame, RowSet changed, const ScreenSnapshot& screen, Nanos t,
                    OverlaySet active) {
  Picture* out = &frame;
  drawn_on_.clear();
  for (std::size_t i = 0; i < overlays_.size(); ++i) {
    if (!(active & (OverlaySet{1} << i))) continue;
    drawn_on_.push_back(out);
    out = &overlays_[i]->Apply(*out, changed, screen, t);
  }
  for (const RowSpan& rows : changed.spans()) backend_.Upload(*out, rows.first, rows.end);
  // Last first, so that each puts back what was there when it drew.
  std::size_t k = drawn_on_.size();
  for (std::size_t i = overlays_.size(); i-- > 0;) {
    if (active & (OverlaySet{1} << i)) overlays_[i]->Restore(*drawn_on_[--k]);
  }
}

void Output::PresentComposed(const ScreenSnapshot& screen, const ScreenSnapshot& before, Nanos t,
                             OverlaySet active) {
  FitComposer(screen, active);
  const bool crisp = Crisp(screen);
  if (crisp) {
    // The rows the lines fill are left to them.
    text_composer_->Prepare(screen, before);
    composer_->Compose(screen, before, t, composed_,
                       [this](std::int64_t content) { return text_composer_->Covers(content); });
    text_composer_->Draw(screen, *composer_, composed_);
  } else {
    composer_->Compose(screen, before, t, composed_);
  }
  if (active == 0 && crisp && frame_log_ == nullptr) {
    // A crisp frame is made whole at the output's size: the backend may take it over
    // rather than copy it, since the next one is made whole again. (The frame log reads
    // the frame after it went.)
    backend_.TakeWhole(composed_);
  } else if (active == 0) {
    backend_.Upload(composed_, 0, composed_.height);
  } else if (composed_.width != picture_shape::WidthFor(composed_.height) &&
             RowsOver(active, composed_.height)) {
    HandOnRowsOver(screen, t, active);
  } else {
    Picture* frame = &composed_;
    const int factor = WholeFactorFor(composed_.width, LeastWidth(active));
    if (factor > 1) {
      WidenRows(composed_, factor, RowSpan{0, composed_.height}, kept_);
      frame = &kept_;
    }
    HandOn(*frame, RowSet(RowSpan{0, frame->height}), screen, t, active);
  }
  composed_shown_ = true;
  composed_serial_ = screen.serial;
  composed_position_ = composer_->shown_position();
  plain_shown_ = false;  // what the backend holds is no plain picture
  last_ = &composed_;
  last_position_ = composed_position_;
}

void Output::HandOnRowsOver(const ScreenSnapshot& screen, Nanos t, OverlaySet active) {
  backend_.Upload(composed_, 0, composed_.height);
  const int height = composed_.height;
  const int width = picture_shape::WidthFor(height);
  RowSet rows;
  for (std::size_t i = 0; i < overlays_.size(); ++i) {
    if (active & (OverlaySet{1} << i)) rows.Add(*overlays_[i]->RowsDrawn(width, height));
  }
  // Those rows of the frame scaled as the backend scales the rest (row for row: the
  // frame is composed at the output's lines), then drawn over.
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (over_.width != width || over_.height != height || over_.pixels.size() != size) {
    over_ = Picture{width, height, std::vector<std::uint32_t>(size, 0u)};
  }
  if (over_columns_.size() != static_cast<std::size_t>(width) || over_columns_for_ != composed_.width) {
    over_columns_.resize(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
      over_columns_[static_cast<std::size_t>(x)] = SourceColumnOf(x, width, composed_.width);
    }
    over_columns_for_ = composed_.width;
  }
  const auto row_of = [](Picture& picture, int y) {
    return &picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width)];
  };
  const std::size_t narrow_bytes = static_cast<std::size_t>(composed_.width) * sizeof(std::uint32_t);
  for (const RowSpan& span : rows.spans()) {
    const int first = std::max(span.first, 0);
    for (int y = first; y < std::min(span.end, height); ++y) {
      const std::uint32_t* from = row_of(composed_, y);
      std::uint32_t* to = row_of(over_, y);
      // A row of text repeats over several lines: those are copies of the line above.
      if (y > first && std::memcmp(from, from - composed_.width, narrow_bytes) == 0) {
        std::memcpy(to, to - width, static_cast<std::size_t>(width) * sizeof(std::uint32_t));
        continue;
      }
      for (int x = 0; x < width; ++x) to[x] = from[over_columns_[static_cast<std::size_t>(x)]];
    }
  }
  RowSet changed = rows;
  Picture* out = &over_;
  drawn_on_.clear();
  for (std::size_t i = 0; i < overlays_.size(); ++i) {
    if (!(active & (OverlaySet{1} << i))) continue;
    drawn_on_.push_back(out);
    out = &overlays_[i]->Apply(*out, changed, screen, t);
  }
  backend_.UploadOver(*out, rows);
  std::size_t k = drawn_on_.size();
  for (std::size_t i = overlays_.size(); i-- > 0;) {
    if (active & (OverlaySet{1} << i)) overlays_[i]->Restore(*drawn_on_[--k]);
  }
}

void Output::PresentPlain(const ScreenSnapshot& screen, Nanos t, OverlaySet active) {
  const Picture& picture = screen.At(t);
  if (!Usable(picture)) return;
  RowSpan rows{0, picture.height};
  if (!plain_shown_ || plain_.width != picture.width || plain_.height != picture.height) {
    plain_ = picture;
  } else {
    rows = RowsThatDiffer(picture, plain_);
    if (!rows.empty()) {
      const auto width = static_cast<std::ptrdiff_t>(picture.width);
      std::copy(picture.pixels.begin() + rows.first * width, picture.pixels.begin() + rows.end * width,
                plain_.pixels.begin() + rows.first * width);
    }
  }
  if (active == 0) {
    if (!rows.empty()) backend_.Upload(picture, rows.first, rows.end);
  } else {
    // The overlays draw over a frame of the output's own, kept up to date by rows.
    const int factor = WholeFactorFor(picture.width, LeastWidth(active));
    const RowSpan wide = WidenRows(picture, factor, rows, kept_);
    HandOn(kept_, RowSet(wide), screen, t, active);
  }
  plain_shown_ = true;
  plain_serial_ = screen.serial;
  plain_phase_ = !screen.blinks || BlinkPhaseOn(t);
  composed_shown_ = false;
  last_ = &plain_;
  last_position_ = 0;
}

bool Output::PrepareFrame(const ScreenSnapshot& screen, const ScreenSnapshot& before, Nanos t) {
  const OverlaySet active = ActiveOverlays(screen);
  // Overlays come or go (the aids turned on, the display shown): the frame goes whole,
  // and what each made of the last frame no longer counts.
  if (active != applied_) ForgetShown();
  if (Composing(screen)) {
    PresentComposed(screen, before, t, active);
  } else {
    PresentPlain(screen, t, active);
  }
  applied_ = active;
  return backend_.NeedsPresent();
}

bool Output::PresentFrame(const ScreenSnapshot& screen, const ScreenSnapshot& before, Nanos t) {
  if (!PrepareFrame(screen, before, t)) return false;
  Present();
  return true;
}

void Output::ForgetShown() {
  plain_shown_ = composed_shown_ = false;
  for (const auto& overlay : overlays_) overlay->Forget();
}

void Output::Lost() {
  backend_.Lost();
  ForgetShown();
}

void Output::LogFrame(Nanos shown_at) {
  if (!frame_log_ || !last_) return;
  if (!log_) log_ = std::make_unique<FrameLog>(*frame_log_, last_->width, last_->height);
  log_->Add(*last_, shown_at, last_position_);
}

}  // namespace marquee
