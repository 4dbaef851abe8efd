// The one file handle the file formats use at a time: opened through DOS, read through
// a buffer (bytes, lines, chunks), closed on every way out. A file created for writing
// and closed without Commit leaves any old file of that name as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/dos.h"

namespace marquee {

class DosFile {
 public:
  explicit DosFile(Dos& dos) : dos_(dos) {}
  ~DosFile() { Close(); }
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;

  std::uint16_t Open(std::string_view path);
  std::uint16_t Create(std::string_view path);
  std::uint16_t Write(std::string_view bytes);
  // Puts a created file in its target's place and closes it.
  std::uint16_t Commit();
  void Close();

  // The next byte (0..255), or -1 at the end of the file; `error` is set on failure.
  int ReadByte(std::uint16_t& error);
  int PeekByte(std::uint16_t& error);
  // One line up to CR LF, a lone CR or a lone LF (the line end is consumed). Only the
  // first `keep` characters are kept, so a file without line ends costs no memory.
  // While the rest of a longer line is passed over, `go_on` (when given) is asked
  // before every further read of the file, so that a file of gigabytes without a line
  // end can be stopped; false stops the reading there.
  enum class LineRead { Line, EndOfFile, Stopped };
  LineRead ReadLine(std::string& line, std::size_t keep, std::uint16_t& error,
                    const std::function<bool()>& go_on = {});
  // The bytes not read yet from the buffer, refilled when empty; empty at the end.
  std::string_view ReadChunk(std::uint16_t& error);

 private:
  std::uint16_t Fill();

  Dos& dos_;
  std::uint16_t handle_ = 0;
  bool open_ = false;
  std::vector<char> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool at_end_ = false;
};

}  // namespace marquee
