#include "files/command_line_file.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace marquee {

HostFile OpenCommandLineFile(const std::filesystem::path& path, std::ostream& err) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    err << "marquee: " << path.string() << ": is a directory\n";
    return nullptr;
  }
  errno = 0;
  HostFile file(std::fopen(path.c_str(), "rb"));
  if (!file) err << "marquee: " << path.string() << ": " << std::strerror(errno) << '\n';
  return file;
}

}  // namespace marquee
