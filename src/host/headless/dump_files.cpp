#include "host/headless/dump_files.h"

#include "host/present/output_file.h"
#include "host/overlay/countdown_overlay.h"
#include "host/overlay/reading_aids.h"
#include "machine/screen_dump.h"
#include "machine/screen_picture.h"

namespace marquee {

namespace {

bool WriteFile(const std::filesystem::path& path, const std::string& bytes, std::string* error) {
  std::string reason;
  if (WriteWholeFile(path, bytes, &reason)) return true;
  if (error) *error = "cannot write " + path.string() + ": " + reason;
  return false;
}

}  // namespace

bool WriteAidsDump(const Machine& machine, const std::filesystem::path& dir,
                   const std::string& name, std::string* error) {
  Picture screen;
  RenderScreen(machine, RenderOptions{true, false}, screen);
  Picture picture;
  ScaleForAids(screen, picture);
  DrawReadingAids(machine.prompter, machine.clock.Now(), ReadingAids::kDefaultMarkerRow, picture);
  // The countdown's digits over them, as the window's overlays come in that order.
  if (machine.prompter.showing() && machine.prompter.countdown() > 0) {
    DrawCountdown(machine.prompter.countdown(), machine.prompter.mirrored(), picture);
  }
  return WriteFile(dir / (name + ".ppm"), PictureToPpm(picture), error);
}

bool WriteStripDump(const Machine& machine, const std::filesystem::path& dir,
                    const std::string& name, std::string* error) {
  return WriteFile(dir / (name + ".strip"), StatusText(machine.prompter, machine.clock.Now()) + "\n",
                   error);
}

bool WriteScreenDump(const Machine& machine, const std::filesystem::path& dir,
                     const std::string& name, std::string* error) {
  const std::filesystem::path base = dir / name;
  bool ok = true;
  if (machine.video.IsText()) {
    ok = WriteFile(base.string() + ".txt", TextDump(machine), error) &&
         WriteFile(base.string() + ".attr", AttributeDump(machine), error);
  } else {
    ok = WriteFile(base.string() + ".ppm", PpmDump(machine), error);
  }
  return ok && WriteFile(base.string() + ".cursor", CursorDump(machine), error);
}

}  // namespace marquee
