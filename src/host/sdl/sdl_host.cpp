#include "host/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <csignal>
#include <exception>
#include <iostream>
#include <mutex>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <variant>

#include "host/overlay/rig_overlays.h"
#include "host/bridge/input_queue.h"
#include "host/bridge/operator_queue.h"
#include "host/remote/remote_hub.h"
#include "host/remote/remote_input.h"
#include "host/clock/real_clock.h"
#include "host/input/input_source.h"
#include "host/run/real_time_host.h"
#include "host/bridge/screen_exchange.h"
#include "host/run/screen_publisher.h"
#include "host/present/window_loop.h"
#include "machine/screen_picture.h"
#include "host/sdl/display_watch.h"
#include "host/sdl/game_controllers.h"
#include "host/sdl/key_translation.h"
#include "host/sdl/mouse_translation.h"
#include "host/sdl/sdl_beeper.h"
#include "host/sdl/sdl_outputs.h"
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

// The operator's output: the window, with the reading aids and the countdown's digits
// drawn over its frames and the frames turned as its monitor is mounted.
SdlOutputs OperatorOutput(std::unique_ptr<SdlWindow> window, const SdlOptions& options,
                          const SdlPresentation& presentation, const ReadingAids& aids) {
  SdlOutputs outputs;
  AddOperatorOverlays(
      outputs.Add(std::move(window), presentation.exact_frames, presentation.frame_log,
                  presentation.text)
          .output,
      aids, options.orientation);
  return outputs;
}

// What a failure says of itself.
std::string Describe(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
  }
  return "an error of no known kind";
}

}  // namespace

// The program's side: the real-time host the program runs on, with the queued input, the
// screen's publisher and the sound. It alone can name the machine, and it is used on the
// program's thread only (its publisher's frame period may be set from any).
class ProgramSide {
 public:
  ProgramSide(Machine& machine, HostClock& clock, InputQueue& input, ScreenExchange& exchange,
              std::unique_ptr<SdlBeeper> beeper, bool exact_frames)
      : beeper_(std::move(beeper)),
        input_(input, machine, [this] { AfterInput(); }),
        publisher_(exchange, exact_frames),
        host_(machine, RealTimeHost::Parts{&input_, &publisher_, beeper_.get(), &clock}),
        machine_(machine) {}

  // A remote's commands are taken at every look at input, and the display's status goes
  // to the hub then. Before the program runs.
  void AttachRemote(RemoteHub& hub, OperatorSink actions) {
    hub_ = &hub;
    remote_.emplace(hub, std::move(actions));
  }

  RealTimeHost& host() { return host_; }
  // The window's refresh period: the program renders its screen no more often.
  void SetFramePeriod(Nanos period) { publisher_.SetFramePeriod(period); }

 private:
  // Lets a finished beep pause the audio device (on the program's thread, which beeps).
  void ServiceSound() {
    if (beeper_) beeper_->Service(SDL_GetTicks64());
  }

  void AfterInput() {
    ServiceSound();
    if (remote_) {
      remote_->Poll(machine_);
      hub_->Report(machine_.prompter, host_.Now());
    }
  }

  std::unique_ptr<SdlBeeper> beeper_;
  QueuedInput input_;
  ScreenPublisher publisher_;
  RealTimeHost host_;
  Machine& machine_;
  RemoteHub* hub_ = nullptr;
  std::optional<RemoteInput> remote_;
};

// The window's side: the window with its presenters, its loop and SDL's events (the
// loop's input), on the thread that made the window. It never sees the machine: what it
// shows comes from the exchange, what it is given goes into the input queue, and it
// carries out the operator's actions itself.
class WindowSide : public InputSource {
 public:
  WindowSide(const SdlOptions& options, const SdlPresentation& presentation,
             std::unique_ptr<SdlWindow> window, RealClock& clock, InputQueue& input,
             OperatorQueue& operator_actions, ScreenExchange& exchange, Uint32 wake_event,
             std::function<void(Nanos)> frame_period_changed)
      : clock_(clock),
        input_(input),
        operator_actions_(operator_actions),
        exchange_(exchange),
        frame_period_changed_(std::move(frame_period_changed)),
        aids_(options.reading_aids),
        outputs_(OperatorOutput(std::move(window), options, presentation, aids_)),
        keys_([this](const InputEvent& event) { input_.Push(event); },
              [this](const OperatorAction& action) { CarryOut(action); }),
        controllers_([this](const InputEvent& event) { input_.Push(event); }),
        screenshot_dir_(WorkingDirectory()),
        loop_(exchange, outputs_.outputs(), *this, clock),
        wake_event_(wake_event),
        display_watch_(operator_window().sdl_window(), clock.timeline()),
        options_(options),
        presentation_(presentation) {
    OpenTalentWindow();
    frame_period_changed_(loop_.pacer().period());
  }

  // Serves the window until the program has ended.
  void Serve() { loop_.Run(); }
  // The reading line and the aids go to a remote's hub whenever they change. Before Run.
  void AttachRemote(RemoteHub& hub) {
    hub_ = &hub;
    TellRemote();
  }
  void ShowPairing(const std::string& pairing_url) {
    if (!pairing_url.empty()) aids_.SetNotice("remote: " + pairing_url);
  }
  // How long the window's thread has not passed its loop (any thread).
  Nanos Quiet() const { return display_watch_.Quiet(); }

  // The window loop's input: SDL's events. Every pass of the loop looks at them, so
  // this is where the window's thread shows the display watch that it is alive.
  void PollEvents() override {
    display_watch_.Beat();
    // The pairing URL has done its work once a remote has sent a command.
    if (hub_ && !aids_.notice().empty() && hub_->submitted() > 0) aids_.SetNotice({});
    HandleEvents(nullptr);
  }
  void WaitEvents(Nanos timeout) override;

 private:
  // The operator's window: the first output's, which paces the frames.
  SdlWindow& operator_window() { return *outputs_.front().window; }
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
    frame_period_changed_(loop_.pacer().period());
  }

  // The talent's window, when one was asked for and it is not open: fullscreen on its
  // monitor, or in a window of its own on the first when that monitor is not there.
  void OpenTalentWindow();
  SdlOutputs::Entry* talent() { return outputs_.size() > 1 ? &outputs_[1] : nullptr; }
  // The talent's window closes (it is hidden and served no more); the program goes on.
  void CloseTalentWindow();
  // The outputs the loop serves: the operator's, and the talent's while it is open.
  std::vector<Output*> Served();

  // F12: the visible screen as marquee-screen-N.bmp in the directory the window was
  // opened in (not the program's current directory, which follows the file dialog).
  void SaveScreenshot();
  void TellRemote() {
    if (hub_) hub_->SetOperatorView({aids_.marker_row(), aids_.enabled()});
  }

  RemoteHub* hub_ = nullptr;
  HostClock& clock_;
  InputQueue& input_;
  OperatorQueue& operator_actions_;
  ScreenExchange& exchange_;
  std::function<void(Nanos)> frame_period_changed_;
  // The outputs, each a window with its overlays; the reading aids are the operator's,
  // drawn over the outputs that have them.
  ReadingAids aids_;
  SdlOutputs outputs_;
  KeyCombiner keys_;
  GameControllers controllers_;
  std::filesystem::path screenshot_dir_;
  WindowLoop loop_;
  Uint32 wake_event_;
  DisplayWatch display_watch_;
  SdlOptions options_;  // for the talent's window
  SdlPresentation presentation_;
  bool talent_shown_ = false;
};

// The two sides and what crosses between them: the clock they share (its origin the
// machine's time when the host is made), the input queue, the operator's queued actions
// and the screen exchange, whose publications wake the window's wait for events. The
// program runs on a thread of its own, joined on every path; the window is served on the
// thread that calls Run.
class SdlHost::Impl {
 public:
  Impl(Machine& machine, const SdlOptions& options, std::unique_ptr<SdlWindow> window,
       std::unique_ptr<SdlBeeper> beeper, const SdlPresentation& presentation, Uint32 wake_event)
      : clock_(machine.clock.Now()),
        waker_(wake_event),
        exchange_([this] { waker_.Wake(); }),
        operator_actions_([this] { waker_.Wake(); }),
        program_(machine, clock_, input_, exchange_, std::move(beeper), presentation.exact_frames),
        window_(options, presentation, std::move(window), clock_, input_, operator_actions_,
                exchange_, wake_event, [this](Nanos period) { program_.SetFramePeriod(period); }) {}

  // The windows go first, and no wake-up may be on its way to one of them then.
  ~Impl() { waker_.Stop(); }

  RealTimeHost& program_host() { return program_.host(); }
  Nanos Now() const { return clock_.Now(); }
  void AttachRemote(RemoteHub& hub) {
    hub.SetCommandWake([this] { input_.Wake(); });
    program_.AttachRemote(hub, [this](const OperatorAction& action) { operator_actions_.Push(action); });
    window_.AttachRemote(hub);
  }
  void ShowPairing(const std::string& pairing_url) { window_.ShowPairing(pairing_url); }
  InputQueue& input_queue() { return input_; }
  OperatorQueue& operator_queue() { return operator_actions_; }
  void WatchEndSignals(const EndSignals* signals) {
    end_signals_ = signals;
    program_.host().WatchEndSignals(signals);
  }
  int Run(const std::function<int()>& program);

 private:
  // The window's side: its loop has returned (or thrown).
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

  RealClock clock_;
  InputQueue input_;
  SdlWaker waker_;
  ScreenExchange exchange_;
  // The operator's actions from front-ends on other threads, taken at every look at events.
  OperatorQueue operator_actions_;
  ProgramSide program_;
  WindowSide window_;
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
    if (loop_ended_) return;  // a loop that has ended (or failed) is no stuck one
    if (end_signals_->Cause() == EndCause::DisplayLost || window_.Quiet() > kStuck) break;
    if (loop_ended_signal_.wait_for(lock, kLook, [this] { return loop_ended_; })) return;
  }
  std::cout.flush();
  std::cerr.flush();
  end_signals_->EndByPendingSignal();
}

void WindowSide::HandleEvents(const SDL_Event* first) {
  if (first) HandleEvent(*first);
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  EndOfEvents();
}

void WindowSide::EndOfEvents() {
  operator_actions_.Take([this](const OperatorAction& action) { CarryOut(action); });
}

void WindowSide::CarryOut(const OperatorAction& action) {
  // A new action fails to build here until the window says what it does.
  std::visit(Overloaded{
                 [this](const ToggleReadingAids&) {
                   aids_.Toggle();
                   TellRemote();
                 },
                 [this](const MoveMarker& move) {
                   aids_.MoveMarker(std::clamp(move.steps, -kMostMarkerSteps, kMostMarkerSteps) *
                                    ReadingAids::kMarkerStep);
                   TellRemote();
                 },
                 [this](const ToggleFullscreen&) {
                   operator_window().ToggleFullscreen();
                   FramePeriodChanged();
                 },
                 [this](const TakeScreenshot&) { SaveScreenshot(); },
                 [this](const ShowTalentScreen&) { OpenTalentWindow(); },
             },
             action);
}

void WindowSide::WaitEvents(Nanos timeout) {
  display_watch_.Beat();
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, static_cast<int>(timeout / kMillisecond))) {
    HandleEvents(&event);
  } else {
    EndOfEvents();
  }
}

void WindowSide::OpenTalentWindow() {
  if (options_.talent_monitor <= 0 || talent_shown_) return;
  if (SdlOutputs::Entry* closed = talent()) {
    // A closed window was hidden, never destroyed: SDL sends its wake-ups from the
    // program's thread as messages to one of its windows, and one on its way to a window
    // gone would be lost (an X error the display watch passes over), the wait it was to
    // end running its course.
    SDL_ShowWindow(closed->window->sdl_window());
    closed->output.Lost();
  } else {
    // A rig's screens stay up while the operator works in the other window.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SdlOptions placed = options_;
    placed.monitor = options_.talent_monitor;
    placed.fullscreen = true;
    placed.scale = 0;  // the operator's --scale is the operator's window's
    if (options_.talent_monitor > SDL_GetNumVideoDisplays()) {
      std::fprintf(stderr,
                   "marquee: there is no monitor %d for the talent's window; it opens in a window "
                   "on the first\n",
                   options_.talent_monitor);
      placed.monitor = 1;
      placed.fullscreen = false;
      placed.scale = 1;  // beside the operator's, not over it
    }
    std::string error;
    std::unique_ptr<SdlWindow> window = SdlWindow::Open(placed, &error);
    if (!window) {
      std::fprintf(stderr, "marquee: the talent's window cannot open: %s\n", error.c_str());
      return;
    }
    SDL_SetWindowTitle(window->sdl_window(), "marquee talent");
    if (!placed.fullscreen) {
      // In the first monitor's corner, beside the operator's window in its middle.
      SDL_Rect usable{0, 0, 0, 0};
      if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        SDL_SetWindowPosition(window->sdl_window(), usable.x, usable.y);
      }
    }
    AddTalentOverlays(outputs_.Add(std::move(window), presentation_.exact_frames,
                                   presentation_.talent_frame_log, presentation_.text)
                          .output,
                      aids_, options_.talent);
  }
  talent_shown_ = true;
  loop_.SetOutputs(Served());
  // The operator keeps the keyboard, and the pointer as the operator's window has it.
  operator_window().ShowPointer();
  SDL_RaiseWindow(operator_window().sdl_window());
}

void WindowSide::CloseTalentWindow() {
  SDL_HideWindow(talent()->window->sdl_window());
  talent_shown_ = false;
  loop_.SetOutputs(Served());
}

std::vector<Output*> WindowSide::Served() {
  std::vector<Output*> served{&outputs_.front().output};
  if (talent_shown_) served.push_back(&talent()->output);
  return served;
}

void WindowSide::SaveScreenshot() {
  loop_.TakeNewest();
  Picture picture = loop_.screen().At(clock_.Now());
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

void WindowSide::HandleEvent(const SDL_Event& event) {
  if (event.type == wake_event_) return;  // the loop takes the program's news itself
  if (controllers_.HandleEvent(event)) return;
  switch (event.type) {
    case SDL_KEYDOWN:
      // F7 is the window's own while there is a talent's window to open again.
      if (options_.talent_monitor > 0 && event.key.keysym.scancode == SDL_SCANCODE_F7) {
        if (!event.key.repeat) CarryOut(ShowTalentScreen{});
        break;
      }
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
    case SDL_RENDER_DEVICE_RESET: outputs_.RenderReset(); break;
    default: break;
  }
}

void WindowSide::HandleWindowEvent(const SDL_WindowEvent& event) {
  // The window's own output takes what concerns it alone (shown again whole).
  SdlOutputs::Entry* entry = outputs_.HandleWindowEvent(event);
  if (!entry) return;
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      // The talent's window closes alone; closing the operator's is answered like Esc.
      if (entry == talent()) {
        if (talent_shown_) CloseTalentWindow();
        return;
      }
      input_.Push(kEscKey);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // A button released outside the window would otherwise stay held.
      input_.Push(MouseButtonChange{MouseButton::Left, false});
      input_.Push(MouseButtonChange{MouseButton::Right, false});
      break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      // Frames are paced by the first output's display; the others' are read as they go.
      if (entry == &outputs_.front()) FramePeriodChanged();
      break;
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

HostPort& SdlHost::program_host() { return impl_->program_host(); }
InputQueue& SdlHost::input_queue() { return impl_->input_queue(); }
Nanos SdlHost::Now() const { return impl_->Now(); }

void SdlHost::AttachRemote(RemoteHub& hub) { impl_->AttachRemote(hub); }
void SdlHost::ShowPairing(const std::string& pairing_url) { impl_->ShowPairing(pairing_url); }
OperatorQueue& SdlHost::operator_queue() { return impl_->operator_queue(); }

int SdlHost::Run(const std::function<int()>& program) { return impl_->Run(program); }

int SdlHost::Impl::Run(const std::function<int()>& program) {
  int status = 0;
  std::exception_ptr program_failure;
  // A jthread, joined on every path. Nothing below throws before the join but the
  // window's loop, and a loop that throws first asks the program to end.
  std::jthread thread([&] {
    try {
      status = program();
    } catch (...) {
      program_failure = std::current_exception();
    }
    exchange_.Finish();
    // SDL keeps per-thread data (its error message) for a thread it did not make until
    // told: the sound and the wake-ups call it from here.
    SDL_TLSCleanup();
    EndUnlessWindowReturns();
  });
  std::exception_ptr window_failure;
  try {
    window_.Serve();
  } catch (...) {
    window_failure = std::current_exception();
  }
  LoopEnded();
  // A window that failed cannot wait for the program to end by itself: as when the
  // window's display goes, the program's next poll or wait ends the run, and its thread
  // writes the rescue before it is joined.
  if (window_failure) program_.host().EndRun(SIGHUP, EndCause::WindowFailed);
  thread.join();
  if (window_failure) throw WindowFailure(Describe(window_failure));
  if (program_failure) std::rethrow_exception(program_failure);
  return status;
}

void SdlHost::WatchEndSignals(const EndSignals* signals) { impl_->WatchEndSignals(signals); }

}  // namespace marquee
