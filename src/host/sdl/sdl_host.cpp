#include "host/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <iostream>
#include <mutex>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <variant>

#include "host/overlay/aids_presenter.h"
#include "host/overlay/flip_presenter.h"
#include "host/bridge/input_queue.h"
#include "host/bridge/operator_queue.h"
#include "host/input/input_source.h"
#include "host/run/real_time_host.h"
#include "host/bridge/screen_exchange.h"
#include "host/run/screen_publisher.h"
#include "host/present/window_loop.h"
#include "host/present/window_presentation.h"
#include "machine/screen_picture.h"
#include "host/sdl/display_watch.h"
#include "host/sdl/game_controllers.h"
#include "host/sdl/key_translation.h"
#include "host/sdl/mouse_translation.h"
#include "host/sdl/sdl_beeper.h"
#include "host/sdl/sdl_waker.h"
#include "host/sdl/sdl_window.h"

namespace marquee {

namespace {

constexpr KeyPress kEscKey{Key{27, 1}};

// One visitor of lambdas, one for each alternative of a variant.
template <class... Lambdas>
struct Overloaded : Lambdas... {
  using Lambdas::operator()...;
};

// However far an action tells the reading line to move, it stays in the text area: no
// more steps than the display has rows are needed to reach either end.
constexpr int kMostMarkerSteps = 200 / ReadingAids::kMarkerStep;

std::filesystem::path WorkingDirectory() {
  std::error_code ec;
  return std::filesystem::current_path(ec);
}

}  // namespace

// The two sides: the program's host with its queued input, screen publisher and sound;
// the window with its presenters, its loop and SDL's events (the loop's input).
class SdlHost::Impl : public InputSource {
 public:
  Impl(Machine& machine, const SdlOptions& options, std::unique_ptr<SdlWindow> window,
       std::unique_ptr<SdlBeeper> beeper, const SdlPresentation& presentation, Uint32 wake_event)
      : beeper_(std::move(beeper)),
        program_input_(input_, machine, [this] { ServiceSound(); }),
        waker_(wake_event),
        exchange_([this] { waker_.Wake(); }),
        operator_actions_([this] { waker_.Wake(); }),
        publisher_(exchange_, presentation.exact_frames),
        host_(machine, RealTimeHost::Parts{&program_input_, &publisher_, beeper_.get()}),
        window_(std::move(window)),
        flip_(options.flip_vertical ? std::make_unique<FlipPresenter>(*window_) : nullptr),
        aids_(options.reading_aids),
        aids_presenter_(flip_ ? static_cast<Presenter&>(*flip_) : *window_, screen_.prompter,
                        [this] { return host_.Now(); }, aids_),
        presentation_(aids_presenter_, screen_, presentation.exact_frames, presentation.frame_log),
        keys_([this](const InputEvent& event) { input_.Push(event); },
              [this](const OperatorAction& action) { CarryOut(action); }),
        controllers_([this](const InputEvent& event) { input_.Push(event); }),
        screenshot_dir_(WorkingDirectory()),
        loop_(exchange_, presentation_, aids_presenter_, *this, host_.timeline()),
        wake_event_(wake_event),
        display_watch_(window_->sdl_window(), host_.timeline()) {
    publisher_.SetFramePeriod(loop_.pacer().period());
  }

  // The window loop's input: SDL's events. Every pass of the loop looks at them, so
  // this is where the window's thread shows the display watch that it is alive.
  void PollEvents() override {
    display_watch_.Beat();
    HandleEvents(nullptr);
  }
  void WaitEvents(Nanos timeout) override;

  RealTimeHost& host() { return host_; }
  InputQueue& input_queue() { return input_; }
  OperatorQueue& operator_queue() { return operator_actions_; }
  ScreenExchange& exchange() { return exchange_; }
  WindowLoop& loop() { return loop_; }
  DisplayWatch& display_watch() { return display_watch_; }
  void WatchEndSignals(const EndSignals* signals) {
    end_signals_ = signals;
    host_.WatchEndSignals(signals);
  }

  // The window's side: its loop has returned.
  void LoopEnded() {
    {
      std::lock_guard lock(loop_mutex_);
      loop_ended_ = true;
    }
    loop_ended_signal_.notify_all();
  }
  // The program's side, once it has ended: when an end from outside ended it (the
  // rescue is written by now), the window has a moment to close as usual; a window
  // that does not come back (its display gone or hung) is not waited for: the end's
  // signal ends the process from here.
  void EndUnlessWindowReturns();

 private:
  // Handles `first` (when given) and then every event that is waiting, and the
  // operator's actions that other front-ends queued.
  void HandleEvents(const SDL_Event* first);
  // The end of a look at events: the operator's queued actions are carried out.
  void EndOfEvents();
  void HandleEvent(const SDL_Event& event);
  // The operator's actions, from the window's keys and wheel or from the queue; on the
  // window's thread.
  void CarryOut(const OperatorAction& action);
  void HandleWindowEvent(const SDL_WindowEvent& event);
  // The output's refresh period may have changed: the window paces its frames by it, and
  // the program renders its screen no more often.
  void FramePeriodChanged() {
    loop_.FramePeriodChanged();
    publisher_.SetFramePeriod(loop_.pacer().period());
  }
  // Lets a finished beep pause the audio device (on the program's thread, which beeps).
  void ServiceSound() {
    if (beeper_) beeper_->Service(SDL_GetTicks64());
  }

  // F12: the visible screen as marquee-screen-N.bmp in the directory the window was
  // opened in (not the program's current directory, which follows the file dialog).
  void SaveScreenshot();

  // The program's side.
  std::unique_ptr<SdlBeeper> beeper_;
  InputQueue input_;
  QueuedInput program_input_;
  SdlWaker waker_;
  ScreenExchange exchange_;
  // The operator's actions from front-ends on other threads, taken at every look at events.
  OperatorQueue operator_actions_;
  ScreenPublisher publisher_;
  RealTimeHost host_;
  // The window's side. The picture's way to the window: the reading aids, then the
  // flip, if asked for.
  ScreenSnapshot screen_;  // the newest the program published
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<FlipPresenter> flip_;
  ReadingAids aids_;
  AidsPresenter aids_presenter_;
  WindowPresentation presentation_;
  KeyCombiner keys_;
  GameControllers controllers_;
  std::filesystem::path screenshot_dir_;
  WindowLoop loop_;
  Uint32 wake_event_;
  DisplayWatch display_watch_;
  const EndSignals* end_signals_ = nullptr;
  std::mutex loop_mutex_;
  std::condition_variable loop_ended_signal_;
  bool loop_ended_ = false;
};

void SdlHost::Impl::EndUnlessWindowReturns() {
  if (!end_signals_ || end_signals_->Pending() == 0) return;
  // The loop passes at least every 50 ms while its display answers: one that has been
  // quiet much longer than that is held by its display, and one whose connection broke
  // has nothing left to close.
  constexpr Nanos kStuck = 500 * kMillisecond;
  constexpr auto kLook = std::chrono::milliseconds(50);
  constexpr int kLooks = 40;  // two seconds in all for a window that takes its time
  std::unique_lock lock(loop_mutex_);
  for (int look = 0; look < kLooks; ++look) {
    if (end_signals_->Cause() == EndCause::DisplayLost || display_watch_.Quiet() > kStuck) break;
    if (loop_ended_signal_.wait_for(lock, kLook, [this] { return loop_ended_; })) return;
  }
  std::cout.flush();
  std::cerr.flush();
  end_signals_->EndByPendingSignal();
}

void SdlHost::Impl::HandleEvents(const SDL_Event* first) {
  if (first) HandleEvent(*first);
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  EndOfEvents();
}

void SdlHost::Impl::EndOfEvents() {
  operator_actions_.Take([this](const OperatorAction& action) { CarryOut(action); });
}

void SdlHost::Impl::CarryOut(const OperatorAction& action) {
  // A new action fails to build here until the window says what it does.
  std::visit(Overloaded{
                 [this](const ToggleReadingAids&) { aids_.Toggle(); },
                 [this](const MoveMarker& move) {
                   aids_.MoveMarker(std::clamp(move.steps, -kMostMarkerSteps, kMostMarkerSteps) *
                                    ReadingAids::kMarkerStep);
                 },
                 [this](const ToggleFullscreen&) {
                   window_->ToggleFullscreen();
                   FramePeriodChanged();
                 },
                 [this](const TakeScreenshot&) { SaveScreenshot(); },
             },
             action);
}

void SdlHost::Impl::WaitEvents(Nanos timeout) {
  display_watch_.Beat();
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, static_cast<int>(timeout / kMillisecond))) {
    HandleEvents(&event);
  } else {
    EndOfEvents();
  }
}

void SdlHost::Impl::SaveScreenshot() {
  exchange_.TakeNewest(screen_, &presentation_.before());
  Picture picture = screen_.At(host_.Now());
  if (picture.width <= 0 || picture.height <= 0) return;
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
  if (event.type == wake_event_) return;  // the loop takes the program's news itself
  if (controllers_.HandleEvent(event)) return;
  switch (event.type) {
    case SDL_KEYDOWN:
      keys_.KeyDown(event.key.keysym.scancode, event.key.keysym.mod, event.key.repeat != 0,
                    event.key.timestamp);
      break;
    case SDL_TEXTINPUT: keys_.TextInput(event.text.text, event.text.timestamp); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (const auto input =
              TranslateMouseButton(event.button.button, event.type == SDL_MOUSEBUTTONDOWN)) {
        input_.Push(*input);
      }
      break;
    case SDL_MOUSEWHEEL:
      if (const auto action =
              TranslateWheel(event.wheel.y, event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)) {
        CarryOut(*action);
      }
      break;
    case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
    case SDL_QUIT:
      // A request to end from outside the window (the desktop's session, for one) is a
      // close as well: the program asks before anything is lost.
      input_.Push(kEscKey);
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      window_->DropTexture();
      presentation_.OutputLost();
      break;
    default: break;
  }
}

void SdlHost::Impl::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: input_.Push(kEscKey); break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // A button released outside the window would otherwise stay held.
      input_.Push(MouseButtonChange{MouseButton::Left, false});
      input_.Push(MouseButtonChange{MouseButton::Right, false});
      break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: FramePeriodChanged(); break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN: window_->MarkNeedsPresent(); break;
    default: break;
  }
}

std::unique_ptr<SdlHost> SdlHost::Create(Machine& machine, const SdlOptions& options,
                                         std::string* error,
                                         const SdlPresentation& presentation) {
  // Signals keep their usual meaning (SDL would turn them into a quit event, which is
  // answered like Esc), and closing the window is the program's to answer.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // Unless a video driver is asked for by name (tests use "dummy"), only the desktops
  // the environment names are tried: a driver tried in vain can print its own messages
  // (Wayland's client library does, without XDG_RUNTIME_DIR), and SDL would fall back
  // on drivers that show nothing.
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  const char* x11 = SDL_getenv("DISPLAY");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  if (!requested) {
    if (!x11 && !wayland) {
      if (error) *error = "cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY are not set)";
      return nullptr;
    }
    if (!x11 || !wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 ? "x11" : "wayland");
  }
  // Where the window was to open, for the message when it cannot.
  std::string where;
  auto name = [&where](const char* variable, const char* value) {
    if (value) where += (where.empty() ? "" : " and ") + std::string(variable) + "=" + value;
  };
  name("SDL_VIDEODRIVER", requested);
  name("DISPLAY", x11);
  name("WAYLAND_DISPLAY", wayland);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = "cannot open a window on " + where + ": " + SDL_GetError();
    return nullptr;
  }
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && (!requested || driver != requested)) {
    if (error) *error = "cannot open a window on " + where;
    SDL_Quit();
    return nullptr;
  }
  // Game controllers and joysticks (foot pedals among them) for the game port; a rig
  // keeps working while another window has the focus. Without the subsystem there is
  // simply no controller.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  auto window = SdlWindow::Open(options, error);
  if (!window) {
    SDL_Quit();
    return nullptr;
  }
  // The program's publications wake the window's wait for events.
  const Uint32 wake_event = SDL_RegisterEvents(1);
  auto impl = std::make_unique<Impl>(machine, options, std::move(window), SdlBeeper::Open(),
                                     presentation, wake_event);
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

HostPort& SdlHost::program_host() { return impl_->host(); }
InputQueue& SdlHost::input_queue() { return impl_->input_queue(); }
OperatorQueue& SdlHost::operator_queue() { return impl_->operator_queue(); }

int SdlHost::Run(const std::function<int()>& program) {
  int status = 0;
  std::exception_ptr failure;
  std::thread thread([&] {
    try {
      status = program();
    } catch (...) {
      failure = std::current_exception();
    }
    impl_->exchange().Finish();
    // SDL keeps per-thread data (its error message) for a thread it did not make until
    // told: the sound and the wake-ups call it from here.
    SDL_TLSCleanup();
    impl_->EndUnlessWindowReturns();
  });
  impl_->loop().Run();
  impl_->LoopEnded();
  thread.join();
  if (failure) std::rethrow_exception(failure);
  return status;
}

void SdlHost::WatchEndSignals(const EndSignals* signals) { impl_->WatchEndSignals(signals); }

}  // namespace marquee
