#include "host/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "host/real_time.h"
#include "host/render.h"
#include "host/sdl/key_translation.h"
#include "host/sdl/sdl_beeper.h"
#include "host/sdl/screen_frames.h"
#include "host/sdl/sdl_window.h"

namespace marquee {

namespace {

// Events are looked at no more often than this inside waits and busy polls; a key
// pressed meanwhile is not late by any amount a person could notice.
constexpr Nanos kPumpInterval = kMillisecond / 2;
// A wait ends with a precise sleep of at most this long; before it, it sleeps in an
// event wait that can wake for input.
constexpr Nanos kPreciseSleep = kMillisecond;
// Rendering inside a wait needs this much time to spare beyond one and a half times
// its usual cost (the cost of a frame varies).
constexpr Nanos kRenderMargin = kMillisecond / 5;
// A yielding poll waits up to a millisecond for input. Once the program has been idle
// this long it waits longer (input still wakes it at once): a host that wakes a
// thousand times a second costs a few percent of a core on some machines.
constexpr Nanos kLongIdle = 100 * kMillisecond;
constexpr Nanos kLongIdleWait = 50 * kMillisecond;
constexpr Nanos kForever = INT64_MAX / 4;
constexpr Key kEscKey{27, 1};

std::filesystem::path WorkingDirectory() {
  std::error_code ec;
  return std::filesystem::current_path(ec);
}

}  // namespace

class SdlHost::Impl {
 public:
  Impl(Machine& machine, std::unique_ptr<SdlWindow> window)
      : machine_(machine),
        window_(std::move(window)),
        keys_([this](Key key) { machine_.PressKey(key); }),
        origin_machine_(machine.clock.Now()),
        screenshot_dir_(WorkingDirectory()),
        frame_period_(window_->FramePeriod()) {}

  void OnPoll(bool yield);
  void WaitUntil(Nanos deadline);
  void PlayBeep() {
    if (beeper_) beeper_->Beep();
  }
  void SetBeeper(std::unique_ptr<SdlBeeper> beeper) { beeper_ = std::move(beeper); }

 private:
  // Real time on the machine's timeline.
  Nanos RealNow() const { return origin_machine_ + real_.Now(); }
  void SleepUntil(Nanos machine_time) const { real_.SleepUntil(machine_time - origin_machine_); }

  // Handles `first` (when given) and then every event that is waiting.
  void HandleEvents(const SDL_Event* first);
  void PumpIfDue(Nanos now);
  void HandleEvent(const SDL_Event& event);
  void HandleWindowEvent(const SDL_WindowEvent& event);
  // Waits up to `timeout_ms` for an event and handles what came.
  void WaitForEvents(int timeout_ms);

  // F12: the visible screen as marquee-screen-N.bmp in the directory the window was
  // opened in (not the program's current directory, which follows the file dialog).
  void SaveScreenshot();

  bool ScreenMayHaveChanged(Nanos now) const;
  // When the next frame may need presenting if nothing else happens, looking no
  // further ahead than `horizon`.
  Nanos NextPresent(Nanos now, Nanos horizon) const;
  // Renders and presents when a frame is due and the screen may have changed. A render
  // is put off while it would not fit into `time_left` (the time until the program
  // must run again), unless the frame is overdue.
  void MaybePresent(Nanos time_left);
  void CatchUpIfLagging();
  void Service();

  Machine& machine_;
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<SdlBeeper> beeper_;
  KeyCombiner keys_;

  RealTime real_;          // its origin is the machine's time origin_machine_
  Nanos origin_machine_;
  Nanos last_pump_ = -kSecond;
  bool yielding_ = false;  // the last poll yielded
  Nanos idle_since_ = 0;   // start of the current run of yielding polls

  std::filesystem::path screenshot_dir_;

  ScreenFrames frames_;
  Nanos frame_period_;
  Nanos next_frame_ = 0;
  // What a frame costs, erring high: it follows a dearer frame at once and a cheaper
  // one slowly, so that a frame is drawn only into a wait it fits.
  Nanos render_cost_ = kMillisecond;
};

void SdlHost::Impl::HandleEvents(const SDL_Event* first) {
  if (first) HandleEvent(*first);
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  keys_.EndOfEvents();
  last_pump_ = RealNow();
}

void SdlHost::Impl::PumpIfDue(Nanos now) {
  if (now - last_pump_ >= kPumpInterval) HandleEvents(nullptr);
}

void SdlHost::Impl::WaitForEvents(int timeout_ms) {
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, timeout_ms)) {
    HandleEvents(&event);
  } else {
    keys_.EndOfEvents();
    last_pump_ = RealNow();
  }
}

void SdlHost::Impl::SaveScreenshot() {
  Picture picture;
  RenderScreen(machine_, RenderOptions{true, false}, picture);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      picture.pixels.data(), picture.width, picture.height, 32, picture.width * 4,
      SDL_PIXELFORMAT_RGB888);
  if (!surface) return;
  std::error_code ec;
  for (int n = 1; n < 10000; ++n) {
    const auto path = screenshot_dir_ / ("marquee-screen-" + std::to_string(n) + ".bmp");
    if (std::filesystem::exists(path, ec)) continue;
    SDL_SaveBMP(surface, path.c_str());
    break;
  }
  SDL_FreeSurface(surface);
}

void SdlHost::Impl::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      switch (keys_.KeyDown(event.key.keysym.scancode, event.key.keysym.mod, event.key.repeat != 0)) {
        case KeyAction::ToggleFullscreen:
          window_->ToggleFullscreen();
          frame_period_ = window_->FramePeriod();
          break;
        case KeyAction::Screenshot: SaveScreenshot(); break;
        default: break;
      }
      break;
    case SDL_TEXTINPUT: keys_.TextInput(event.text.text); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      if (event.button.button == SDL_BUTTON_LEFT) machine_.SetMouseButton(MouseButton::Left, down);
      if (event.button.button == SDL_BUTTON_RIGHT) machine_.SetMouseButton(MouseButton::Right, down);
      break;
    }
    case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
    case SDL_QUIT:
      // A request to end from outside the window (the desktop's session, for one) is a
      // close as well: the program asks before anything is lost.
      machine_.PressKey(kEscKey);
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      window_->DropTexture();
      frames_.Forget();
      break;
    default: break;
  }
}

void SdlHost::Impl::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: machine_.PressKey(kEscKey); break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // A button released outside the window would otherwise stay held.
      machine_.SetMouseButton(MouseButton::Left, false);
      machine_.SetMouseButton(MouseButton::Right, false);
      break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: frame_period_ = window_->FramePeriod(); break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN: window_->MarkNeedsPresent(); break;
    default: break;
  }
}

bool SdlHost::Impl::ScreenMayHaveChanged(Nanos now) const {
  return frames_.MayHaveChanged(machine_, BlinkPhaseOn(now));
}

Nanos SdlHost::Impl::NextPresent(Nanos now, Nanos horizon) const {
  if (ScreenMayHaveChanged(now) || window_->NeedsPresent()) return std::max(now, next_frame_);
  if (!machine_.video.IsText()) return kForever;
  // The next change of the blink phase, to the millisecond.
  const bool phase = BlinkPhaseOn(now);
  Nanos t = now;
  while (t - now < horizon && BlinkPhaseOn(t) == phase) t += kMillisecond;
  return std::max(t, next_frame_);
}

void SdlHost::Impl::MaybePresent(Nanos time_left) {
  const Nanos now = RealNow();
  if (now < next_frame_) return;
  const bool changed = ScreenMayHaveChanged(now);
  if (!changed && !window_->NeedsPresent()) return;
  const bool overdue = now >= next_frame_ + 2 * frame_period_;
  if (changed && time_left < render_cost_ + render_cost_ / 2 + kRenderMargin && !overdue) return;

  const Nanos start = real_.Now();
  if (changed) {
    // Waits count as activity, so many frames find the screen as it was.
    const ScreenFrames::Frame frame = frames_.Take(machine_, BlinkPhaseOn(now));
    if (frame.Changed()) window_->Upload(*frame.picture, frame.first_row, frame.end_row);
  }
  if (window_->NeedsPresent()) window_->Present();
  const Nanos cost = real_.Now() - start;
  if (changed) render_cost_ = std::max(cost, render_cost_ - (render_cost_ - cost) / 16);
  next_frame_ = now + frame_period_;
}

void SdlHost::Impl::CatchUpIfLagging() {
  const Nanos real = RealNow();
  if (real - machine_.clock.Now() > kMaxLag) machine_.clock.CatchUp(real);
}

void SdlHost::Impl::Service() {
  if (beeper_) beeper_->Service(SDL_GetTicks64());
}

void SdlHost::Impl::OnPoll(bool yield) {
  if (yield) {
    // The program has nothing to do: rest until an event comes or the wait is over,
    // then let the timeline follow real time.
    Nanos now = RealNow();
    if (!yielding_) idle_since_ = now;
    yielding_ = true;
    MaybePresent(kForever);
    if (machine_.keyboard.empty()) {
      now = RealNow();
      const Nanos longest = now - idle_since_ >= kLongIdle ? kLongIdleWait : kMillisecond;
      const Nanos wait = std::clamp(NextPresent(now, longest) - now, kMillisecond, longest);
      WaitForEvents(static_cast<int>(wait / kMillisecond));
    }
    machine_.clock.CatchUp(RealNow());
  } else {
    // A busy poll answers at once; it presents only a frame that is overdue.
    yielding_ = false;
    PumpIfDue(RealNow());
    MaybePresent(0);
    CatchUpIfLagging();
  }
  Service();
}

void SdlHost::Impl::WaitUntil(Nanos deadline) {
  yielding_ = false;
  for (;;) {
    Nanos now = RealNow();
    PumpIfDue(now);
    MaybePresent(deadline - now);
    now = RealNow();
    const Nanos left = deadline - now;
    if (left <= 0) break;
    if (left <= kPreciseSleep + kMillisecond) {
      // The last stretch: a timed sleep to the deadline itself (no spinning).
      SleepUntil(deadline);
      break;
    }
    // Sleep while events can wake us, leaving the last stretch to the precise sleep,
    // and wake for the next frame.
    Nanos sleep = left - kPreciseSleep;
    sleep = std::min(sleep, std::max(next_frame_ - now, kMillisecond));
    WaitForEvents(static_cast<int>(std::max<Nanos>(sleep / kMillisecond, 1)));
  }
  CatchUpIfLagging();
  Service();
}

std::unique_ptr<SdlHost> SdlHost::Create(Machine& machine, const SdlOptions& options,
                                         std::string* error) {
  // Signals keep their usual meaning (SDL would turn them into a quit event, which is
  // answered like Esc), and closing the window is the program's to answer.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  // Without a display SDL falls back on drivers that show nothing; only a driver asked
  // for by name (tests use "dummy") may be one of them.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && (!requested || driver != requested)) {
    if (error) *error = "cannot open a window: no display (DISPLAY or WAYLAND_DISPLAY is not set)";
    SDL_Quit();
    return nullptr;
  }
  auto window = SdlWindow::Open(options, error);
  if (!window) {
    SDL_Quit();
    return nullptr;
  }
  auto impl = std::make_unique<Impl>(machine, std::move(window));
  impl->SetBeeper(SdlBeeper::Open());
  // The program has no use for the pointer's position; motion must not wake waits.
  SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
  SDL_StartTextInput();
  return std::unique_ptr<SdlHost>(new SdlHost(std::move(impl)));
}

SdlHost::SdlHost(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlHost::~SdlHost() {
  impl_.reset();
  SDL_Quit();
}

void SdlHost::OnPoll(Machine&, bool yield) { impl_->OnPoll(yield); }
void SdlHost::WaitUntil(Nanos deadline) { impl_->WaitUntil(deadline); }
void SdlHost::PlayBeep() { impl_->PlayBeep(); }

}  // namespace marquee
