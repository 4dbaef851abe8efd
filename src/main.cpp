// marquee: parses the front-end's options, builds the machine and a front-end, and
// runs the program on them.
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
#include "host/end_signals.h"
#include "host/headless/headless_host.h"
#include "host/headless/script.h"
#include "host/home_folder.h"
#include "host/headless/headless_presentation.h"
#include "host/options.h"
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

// A signal has ended the run: the text goes to a rescue file, named on standard error.
void RescueText(const EndRequested& end, const Machine& machine, const Session& session) {
  const RescueOutcome outcome = WriteRescueFile(machine.dos, session);
  std::cerr << "marquee: ended by signal " << end.signal() << " (" << strsignal(end.signal()) << ")";
  switch (outcome.kind) {
    case RescueOutcome::Kind::NothingToSave: std::cerr << "; the text was empty\n"; break;
    case RescueOutcome::Kind::Written:
      std::cerr << "; the text is saved in " << outcome.path.string() << "\n";
      break;
    case RescueOutcome::Kind::Failed:
      std::cerr << "; the text could not be saved: " << outcome.error << "\n";
      break;
  }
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
    presentation.emplace(options);
    if (!presentation->ok()) {
      std::cerr << "marquee: " << presentation->error() << "\n";
      return 2;
    }
    host.SetDisplay(&presentation->display());
  }
  const AttachedHost attached(machine, host);
  int status = 0;
  try {
    status = RunProgram(machine, session, options.command_tail, std::cout, std::cerr);
  } catch (const RunEnded& end) {
    if (end.status() != 0) std::cerr << "marquee: " << end.what() << "\n";
    status = end.status();
  } catch (const EndRequested& end) {
    RescueText(end, machine, session);
  }
  return status;
}

int RunWindow(const HostOptions& options, Machine& machine, Session& session,
              const EndSignals& signals) {
#ifdef MARQUEE_HAVE_SDL
  std::string error;
  const SdlOptions window_options{options.fullscreen, options.scale, options.monitor,
                                  options.flip_vertical, options.reading_aids,
                                  options.renderer};
  auto host = SdlHost::Create(machine, window_options, &error,
                              SdlPresentation{options.exact_frames, options.frame_log});
  if (!host) {
    std::cerr << "marquee: " << error << "; without a display, use --headless --script FILE\n";
    return 2;
  }
  host->WatchEndSignals(&signals);
  std::optional<AttachedHost> attached(std::in_place, machine, host->program_host());
  int status = 0;
  try {
    // The program on a thread of its own; this thread serves the window meanwhile.
    status = host->Run(
        [&] { return RunProgram(machine, session, options.command_tail, std::cout, std::cerr); });
  } catch (const EndRequested& end) {
    attached.reset();
    host.reset();  // the window goes before the text is written
    RescueText(end, machine, session);
  }
  return status;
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
    std::cout << "marquee " << MARQUEE_VERSION << "\n";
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
