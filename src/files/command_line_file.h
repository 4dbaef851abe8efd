#pragma once
// A host file named on the command line (--convert, --to-text) and read outside the DOS
// view: opened for reading, or one line on the error stream that says why not.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>

namespace marquee {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

using HostFile = std::unique_ptr<std::FILE, FileCloser>;

// Null, after "marquee: PATH: why" on err, when PATH is a directory or cannot be opened.
HostFile OpenCommandLineFile(const std::filesystem::path& path, std::ostream& err);

}  // namespace marquee
