#include "app/home_folder.h"

#include <system_error>

namespace marquee {

std::filesystem::path HomeFolder(const std::filesystem::path& home) { return home / "marquee"; }

bool EnterHomeFolder(const std::filesystem::path& home, HostOptions& options, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    return false;
  };
  if (home.empty() || home.is_relative()) return fail("--home-folder: HOME is not set to a directory");
  std::error_code ec;
  // Only marquee's own folder is made: a home that is not there is a mistake of the
  // session's, which a tree of directories made in its name would hide.
  if (!std::filesystem::is_directory(home, ec)) {
    return fail("--home-folder: HOME is not set to a directory (" + home.string() +
                (ec ? ": " + ec.message() : std::string(" is not a directory")) + ")");
  }
  auto absolute = [&ec](std::string& name) {
    if (!name.empty()) name = std::filesystem::absolute(name, ec).string();
  };
  absolute(options.script);
  absolute(options.dump_dir);
  absolute(options.open);
  for (auto& drive : options.drives) drive.host_dir = std::filesystem::absolute(drive.host_dir, ec);

  const auto folder = HomeFolder(home);
  std::filesystem::create_directory(folder, ec);
  if (ec) return fail("--home-folder: cannot make " + folder.string() + ": " + ec.message());
  std::filesystem::current_path(folder, ec);
  if (ec) return fail("--home-folder: cannot enter " + folder.string() + ": " + ec.message());
  return true;
}

}  // namespace marquee
