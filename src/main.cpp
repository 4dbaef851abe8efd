// marquee: parses the front-end's options, builds the machine and a front-end, and
// runs the program on them.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "files/rescue_file.h"
#include "files/script_text.h"
#include "files/text_conversion.h"
#include "host/run/end_signals.h"
#include "host/headless/headless_host.h"
#include "host/headless/script.h"
#include "app/home_folder.h"
#include "host/headless/headless_presentation.h"
#include "app/options.h"
#include "app/remote_control.h"
#include "host/remote/remote_input.h"
#include "host/overlay/reading_aids.h"
#include "host/present/output_file.h"
#include "machine/machine.h"
#include "session.h"
#include "startup/program.h"

#ifdef MARQUEE_HAVE_SDL
#include "host/sdl/sdl_host.h"
#endif

namespace {

using namespace marquee;

std::filesystem::path ExecutableDir() {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path{} : self.parent_path();
}

// Why the run ended, for the message.
std::string EndReason(const EndRequested& end) {
  switch (end.cause()) {
    case EndCause::DisplayLost: return "the window's display is gone (its connection broke)";
    case EndCause::DisplayHung: return "the window's display stopped answering";
    case EndCause::WindowFailed: return "the window stopped on an error";
    case EndCause::Signal: break;
  }
  return "ended by signal " + std::to_string(end.signal()) + " (" + strsignal(end.signal()) + ")";
}

// An end from outside has stopped the program: the text goes to a rescue file, named on
// standard error. A text that its file holds already needs none, and a signal then ends
// the run without a word (its sender knows why); a lost display is still told.
void RescueText(const EndRequested& end, const Machine& machine, const Session& session) {
  const RescueOutcome outcome = WriteRescueFile(machine.dos, session);
  switch (outcome.kind) {
    case RescueOutcome::Kind::NothingToSave:
      if (end.cause() != EndCause::Signal) std::cerr << "marquee: " << EndReason(end) << "\n";
      break;
    case RescueOutcome::Kind::Written:
      std::cerr << "marquee: " << EndReason(end) << "; the text is saved in " << outcome.path.string()
                << "\n";
      break;
    case RescueOutcome::Kind::Failed:
      std::cerr << "marquee: " << EndReason(end) << "; the text could not be saved: " << outcome.error
                << "\n";
      break;
  }
  std::cerr.flush();
}

// Runs the program; an end from outside writes the rescue right where it stopped the
// program, on the program's own thread, before anything of the front-end goes.
int RunProgramRescued(const HostOptions& options, Machine& machine, Session& session) {
  try {
    return RunProgram(machine, session, options.command_tail, std::cout, std::cerr);
  } catch (const EndRequested& end) {
    RescueText(end, machine, session);
    return 128 + end.signal();
  }
}

// The files the options asked for that could not be written, named once the run is over:
// a run that would have ended with 0 ends with kOutputFailed (a failed check's status, or
// the program's own, stands, and an ending signal ends the process after all).
int WithOutputFailures(int status, const std::vector<std::string>& failures) {
  for (const std::string& failure : failures) std::cerr << "marquee: " << failure << "\n";
  return status == 0 && !failures.empty() ? kOutputFailed : status;
}

int RunHeadless(const HostOptions& options, Machine& machine, Session& session,
                const EndSignals& signals) {
  Script script;
  std::string error;
  if (!LoadScript(options.script, script, &error)) {
    std::cerr << "marquee: " << error << "\n";
    return 2;
  }
  std::error_code ec;
  const auto base = std::filesystem::current_path(ec);
  const auto dump_dir = std::filesystem::absolute(options.dump_dir.empty() ? "." : options.dump_dir, ec);
  HeadlessHost host(machine, std::move(script), dump_dir, base, &signals);
  std::optional<HeadlessPresentation> presentation;
  if (options.present_hz > 0) {
    presentation.emplace(HeadlessPresentation::Options{
        options.present_hz, options.present_lines, options.exact_frames, options.present_log,
        options.present_frames, options.reading_aids, options.operator_orientation,
        options.present_talent, TalentLook{options.talent_orientation, options.talent_marker},
        options.text});
    if (!presentation->ok()) {
      std::cerr << "marquee: " << presentation->error() << "\n";
      return 2;
    }
    host.SetDisplay(&presentation->display());
  }
  // A remote's commands come by the script's `remote` commands; its reading aids are
  // the pictures' (--present), or a flag of their own for the status.
  std::string remote_error;
  const auto remote = RemoteControl::Start(options, {}, {}, std::cerr, &remote_error);
  if (!remote && !remote_error.empty()) {
    std::cerr << "marquee: " << remote_error << "\n";
    return 2;
  }
  ReadingAids aids(options.reading_aids);
  std::optional<RemoteInput> remote_input;
  if (remote) {
    ReadingAids* shown = presentation ? &presentation->aids() : &aids;
    remote->hub().SetOperatorView({shown->marker_row(), shown->enabled()});
    remote_input.emplace(remote->hub(), [&remote, shown](const OperatorAction& action) {
      if (std::holds_alternative<ToggleReadingAids>(action)) shown->Toggle();
      remote->hub().SetOperatorView({shown->marker_row(), shown->enabled()});
    });
    host.SetRemote(&remote->hub(), &*remote_input);
  }
  const AttachedHost attached(machine, host);
  int status = 0;
  try {
    status = RunProgramRescued(options, machine, session);
  } catch (const RunEnded& end) {
    if (end.status() != 0) std::cerr << "marquee: " << end.what() << "\n";
    status = end.status();
  }
  return WithOutputFailures(status, presentation ? presentation->Finish()
                                                 : std::vector<std::string>{});
}

int RunWindow(const HostOptions& options, Machine& machine, Session& session,
              const EndSignals& signals) {
#ifdef MARQUEE_HAVE_SDL
  std::string error;
  const SdlOptions window_options{options.fullscreen,
                                  options.scale,
                                  options.monitor,
                                  options.operator_orientation,
                                  options.reading_aids,
                                  options.renderer,
                                  options.talent_monitor,
                                  TalentLook{options.talent_orientation, options.talent_marker}};
  std::optional<LogFile> frame_log;
  std::optional<LogFile> talent_frame_log;
  // A log that cannot be made is told before any window opens.
  auto open_log = [](std::optional<LogFile>& log, const std::string& path, const char* what) {
    if (path.empty()) return true;
    log.emplace(path, what);
    if (log->ok()) return true;
    std::cerr << "marquee: " << log->failure() << "\n";
    return false;
  };
  if (!open_log(frame_log, options.frame_log, "the frame log") ||
      !open_log(talent_frame_log, options.talent_frame_log, "the talent's frame log")) {
    return 2;
  }
  auto host = SdlHost::Create(machine, window_options, &error,
                              SdlPresentation{options.exact_frames,
                                              frame_log ? &*frame_log : nullptr,
                                              talent_frame_log ? &*talent_frame_log : nullptr,
                                              options.text});
  if (!host) {
    std::cerr << "marquee: " << error << "; without a display, use --headless --script FILE\n";
    return 2;
  }
  host->WatchEndSignals(&signals);
  std::string remote_error;
  SdlHost* window = host.get();
  const auto remote = RemoteControl::Start(
      options, [window] { return window->Now(); },
      [window](RemoteHub& hub) { window->AttachRemote(hub); }, std::cerr, &remote_error);
  if (!remote && !remote_error.empty()) {
    std::cerr << "marquee: " << remote_error << "\n";
    return 2;
  }
  if (remote) host->ShowPairing(remote->pairing_url());
  const AttachedHost attached(machine, host->program_host());
  // The program on a thread of its own; this thread serves the window meanwhile. A
  // window that cannot come back after an end from outside (its display gone) does not
  // hold up the end: the program's thread ends the process once the rescue is written.
  int status = 0;
  try {
    status = host->Run([&] { return RunProgramRescued(options, machine, session); });
  } catch (const WindowFailure& failure) {
    // The program has ended, its text rescued; the end noted for it ends the process.
    std::cerr << "marquee: the window's error: " << failure.what() << "\n";
    status = 128 + SIGHUP;
  }
  if (signals.Pending() != 0) {
    // Ended from outside: the window is not taken down, since a display that has gone
    // or stopped answering would hold the process in it; the end's signal ends the
    // process next, and the system takes the window with it.
    [[maybe_unused]] SdlHost* left = host.release();
  }
  std::vector<std::string> failures;
  if (frame_log && !frame_log->Close()) failures.push_back(frame_log->failure());
  if (talent_frame_log && !talent_frame_log->Close()) {
    failures.push_back(talent_frame_log->failure());
  }
  return WithOutputFailures(status, failures);
#else
  (void)signals;
  (void)options;
  (void)machine;
  (void)session;
  std::cerr << "marquee: this build has no window; use --headless --script FILE.\n";
  return 2;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = ParseHostOptions(args, &error);
  if (!options) {
    std::cerr << "marquee: " << error << "; marquee --help lists the options\n";
    return 2;
  }
  if (options->help) {
    std::cout << HostUsage();
    return 0;
  }
  if (options->version) {
    // The first line stays "marquee X.Y.Z" alone: scripts read the version from it.
    std::cout << "marquee " << MARQUEE_VERSION << "\n"
              << "Copyright (C) 2026 the marquee developers\n"
              << "License GPL-2.0-or-later: GNU GPL version 2 or (at your option) any later version.\n"
              << "This is free software: you are free to change and redistribute it.\n"
              << "There is NO WARRANTY, to the extent permitted by law.\n"
              << "Its fonts come from GNU Unifont (GPL-2+), console-setup's console fonts\n"
              << "and Noto Sans Mono (OFL-1.1): the package's copyright file names them all.\n";
    return 0;
  }

  if (!options->convert.empty()) return ConvertFileToStream(options->convert, std::cout, std::cerr);
  if (!options->to_text.empty()) return ScriptFileToText(options->to_text, std::cout, std::cerr);
  if (options->home_folder) {
    const char* home = std::getenv("HOME");
    if (!EnterHomeFolder(home ? home : "", *options, &error)) {
      std::cerr << "marquee: " << error << "\n";
      return 2;
    }
  }

  // The start directory is where SETUP.DAT and the saves go: one that cannot be named
  // (removed, or deeper than the system's path limit) is refused rather than replaced
  // by another directory.
  auto machine = std::make_unique<Machine>(MachineConfig{options->adapter, options->mouse});
  std::error_code ec;
  const std::filesystem::path start_dir = std::filesystem::current_path(ec);
  if (!ec) ec = machine->dos.Configure(options->drives, start_dir);
  if (ec) {
    std::cerr << "marquee: cannot use the directory it was started in (" << ec.message()
              << "): start it in a directory that exists\n";
    return 2;
  }
  machine->cmos.SetDisketteTypes(machine->dos.DisketteTypesByte());

  auto session = std::make_unique<Session>();
  // After the start directory: the installed data directory, the same seen from where the
  // executable is (an installation made with another prefix), and a build tree's copy.
  const auto executable_dir = ExecutableDir();
  session->FontFallbackDirs = {MARQUEE_DATA_DIR_PATH, executable_dir / MARQUEE_DATA_DIR_FROM_BIN,
                               executable_dir};
  session->OpenAtStart = options->open;
  if (options->countdown) session->CountdownAtStart = static_cast<std::int16_t>(*options->countdown);
  session->RescueStateDir = RescueStateDirectory(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));

  const EndSignals signals;
  const int status = options->headless ? RunHeadless(*options, *machine, *session, signals)
                                       : RunWindow(*options, *machine, *session, signals);
  if (signals.Pending() != 0) {
    // Ended by a signal: what the machine still holds open goes first, then the signal
    // ends the process as it would have without the rescue.
    machine.reset();
    std::cout.flush();
    signals.EndByPendingSignal();
  }
  return status;
}
