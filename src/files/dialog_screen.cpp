#include "files/dialog_screen.h"

#include <vector>

#include "screen/text_writer.h"

namespace marquee {

namespace {

struct ScreenText {
  std::string text;
  int row;
  int col;
  int attribute;
};

constexpr int kYellow = 14;
constexpr int kWhite = 15;
constexpr int kCyan = 11;
constexpr int kWhiteOnBlue = 31;

const char* const kSaveTitle = "                     Save Current File                     ";
const char* const kLoadTitle = "                       Load Text File                      ";
const char* const kSaveHelp1 = " Enter A File Name To Save This File Under.  You Can Enter ";
const char* const kSaveHelp2 = " A Path Name If You Want To Save To A Different Directory. ";
const char* const kLoadHelp1 = " Enter A File Name To Load.  You Can Enter A Path Name If  ";
const char* const kLoadHelp2 = " You Need To Load From A Different Directory.              ";

// The fixed screen as records drawn in order; later ones overwrite earlier ones.
std::vector<ScreenText> FixedScreen(std::int16_t dialog_mode) {
  using namespace box;
  const bool save = dialog_mode == 1;
  std::vector<ScreenText> t;
  auto rows = [&t](int first, int last, const std::string& text, int col, int attr) {
    for (int r = first; r <= last; ++r) t.push_back({text, r, col, attr});
  };
  t.push_back({BoxLine(kDoubleTopLeft, kDoubleHorizontal, 59, kDoubleTopRight), 1, 10, kYellow});
  rows(2, 7, BoxLine(kDoubleVertical, ' ', 59, kDoubleVertical), 10, kYellow);
  t.push_back({BoxLine(kDoubleBottomLeft, kDoubleHorizontal, 59, kDoubleBottomRight), 8, 10, kYellow});
  t.push_back({save ? kSaveTitle : kLoadTitle, 2, 11, kWhiteOnBlue});
  rows(3, 3, BoxLine(kDoubleSingleLeft, kHorizontal, 59, kDoubleSingleRight), 10, kYellow);
  rows(6, 6, BoxLine(kDoubleSingleLeft, kHorizontal, 59, kDoubleSingleRight), 10, kYellow);
  t.push_back({save ? kSaveHelp1 : kLoadHelp1, 4, 11, kWhite});
  t.push_back({save ? kSaveHelp2 : kLoadHelp2, 5, 11, kWhite});
  t.push_back({BoxLine(kDoubleTopLeft, kDoubleHorizontal, 16, kDoubleTopRight), 9, 31, kWhite});
  rows(10, 24, BoxLine(kDoubleVertical, ' ', 16, kDoubleVertical), 31, kWhite);
  t.push_back({BoxLine(kDoubleBottomLeft, kDoubleHorizontal, 16, kDoubleBottomRight), 25, 31, kWhite});
  t.push_back({BoxLine('\0', kHorizontal, 28, kTopRight), 9, 1, kWhite});
  rows(10, 24, std::string(1, kVertical), 29, kWhite);
  t.push_back({BoxLine('\0', kHorizontal, 28, kTeeRight), 11, 1, kWhite});
  t.push_back({BoxLine('\0', kHorizontal, 28, kBottomRight), 25, 1, kWhite});
  t.push_back({"Available Keys:", 10, 7, kYellow});
  t.push_back({"\x18", 14, 8, kCyan});
  t.push_back({" - Up 1 Line", 14, 9, kWhite});
  t.push_back({"\x19", 15, 8, kCyan});
  t.push_back({" - Down 1 Line", 15, 9, kWhite});
  t.push_back({"Page Up", 16, 2, kCyan});
  t.push_back({" - Up 15 Lines", 16, 9, kWhite});
  t.push_back({"Page Dn", 17, 2, kCyan});
  t.push_back({" - Down 15 Lines", 17, 9, kWhite});
  t.push_back({"Home", 18, 5, kCyan});
  t.push_back({" - Top Of List", 18, 9, kWhite});
  t.push_back({"End", 19, 6, kCyan});
  t.push_back({" - Bottom Of List", 19, 9, kWhite});
  t.push_back({"Enter", 20, 4, kCyan});
  t.push_back({" - Select Choice", 20, 9, kWhite});
  t.push_back({"Esc", 21, 6, kCyan});
  t.push_back({" - Return To Editor", 21, 9, kWhite});
  t.push_back({BoxLine(kTopLeft, kHorizontal, 30, '\0'), 9, 50, kWhite});
  rows(10, 24, std::string(1, kVertical), 50, kWhite);
  t.push_back({BoxLine(kTeeLeft, kHorizontal, 30, '\0'), 11, 50, kWhite});
  t.push_back({BoxLine(kBottomLeft, kHorizontal, 30, '\0'), 25, 50, kWhite});
  t.push_back({"Usage Notes:", 10, 60, kYellow});
  t.push_back({"Entries enclosed in brackets", 12, 52, kWhite});
  t.push_back({"are subdirectories.  If you", 13, 52, kWhite});
  t.push_back({"select a subdirectory, its", 14, 52, kWhite});
  t.push_back({"contents will be displayed.", 15, 52, kWhite});
  t.push_back({"Selecting [.] or [..] will", 17, 52, kWhite});
  t.push_back({"move up one directory.", 18, 52, kWhite});
  t.push_back({"Entries made up of a letter", 20, 52, kWhite});
  t.push_back({"and a colon (A: for example)", 21, 52, kWhite});
  t.push_back({"are drive letters.  Selecting", 22, 52, kWhite});
  t.push_back({"a drive letter will cause the", 23, 52, kWhite});
  t.push_back({"program to use that drive.", 24, 52, kWhite});
  return t;
}

}  // namespace

std::string BoxLine(char first, char fill, int count, char last) {
  std::string s;
  if (first != '\0') s.push_back(first);
  s.append(static_cast<std::size_t>(count), fill);
  if (last != '\0') s.push_back(last);
  return s;
}

void Show(Machine& machine, std::string_view text, int row, int col, int attribute) {
  FastPrint(machine, text, static_cast<std::int16_t>(row), static_cast<std::int16_t>(col),
            static_cast<std::int16_t>(attribute), 0, 1);
}

void DrawFileDialogScreen(Machine& machine, std::int16_t dialog_mode) {
  for (const ScreenText& t : FixedScreen(dialog_mode)) Show(machine, t.text, t.row, t.col, t.attribute);
}

void ClearTopBoxRows(Machine& machine) {
  const std::string row = BoxLine(box::kDoubleVertical, ' ', 59, box::kDoubleVertical);
  for (int r = 4; r <= 7; ++r) Show(machine, row, r, 10, kYellow);
}

void ShowCentred(Machine& machine, std::int16_t row, std::string_view label,
                 std::string_view value) {
  const long width = static_cast<long>(label.size() + value.size());
  // A line too wide to centre starts at column 1 rather than on the row above.
  const long col = width >= 78 ? 1 : (80 - width) / 2;
  Show(machine, label, row, static_cast<int>(col), kWhite);
  Show(machine, value, row, static_cast<int>(col + static_cast<long>(label.size())), kYellow);
}

}  // namespace marquee
