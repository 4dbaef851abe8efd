#include "app/home_folder.h"

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace marquee {
namespace {

using testing::TempDir;

TEST(HomeFolder, IsMadeWhenMissingAndBecomesTheWorkingDirectory) {
  TempDir tree;
  tree.Dir("home");
  std::filesystem::current_path(tree.Dir("started-here"));
  HostOptions options;
  options.script = "keys.script";
  options.dump_dir = "out";
  options.open = "talk.T22";
  options.drives = {{'D', "media"}, {'E', "/srv"}};
  std::string error;
  ASSERT_TRUE(EnterHomeFolder(tree / "home", options, &error)) << error;

  EXPECT_EQ(std::filesystem::current_path(), tree / "home/marquee");
  // Names given on the command line still mean what they meant where marquee started.
  EXPECT_EQ(options.script, (tree / "started-here/keys.script").string());
  EXPECT_EQ(options.dump_dir, (tree / "started-here/out").string());
  EXPECT_EQ(options.open, (tree / "started-here/talk.T22").string());
  EXPECT_EQ(options.drives[0].host_dir, tree / "started-here/media");
  EXPECT_EQ(options.drives[1].host_dir, "/srv");
}

TEST(HomeFolder, AnExistingFolderIsUsedAsItIs) {
  TempDir tree;
  tree.File("home/marquee/SETUP.DAT", " 0  45  1  15  0  0  0 \r\n");
  HostOptions options;
  std::string error;
  ASSERT_TRUE(EnterHomeFolder(tree / "home", options, &error)) << error;
  EXPECT_EQ(std::filesystem::current_path(), tree / "home/marquee");
  EXPECT_EQ(tree.Read("home/marquee/SETUP.DAT"), " 0  45  1  15  0  0  0 \r\n");
  EXPECT_TRUE(options.script.empty());
  EXPECT_TRUE(options.dump_dir.empty());
}

TEST(HomeFolder, IsRefusedWithAReasonWhenItCannotBeUsed) {
  TempDir tree;
  tree.File("plain/marquee", "a file where the folder would go");
  tree.File("a-file");
  const std::pair<std::filesystem::path, std::string> cases[] = {
      {"", "HOME is not set"},
      {"relative/home", "HOME is not set"},
      // A home that is not there is not made, nor any directory on the way to it.
      {tree / "gone/home", "HOME is not set to a directory (" + (tree / "gone/home").string() +
                               ": No such file or directory)"},
      {tree / "a-file", "HOME is not set to a directory"},
      {tree / "plain", "cannot make"},
  };
  const auto cwd = std::filesystem::current_path();
  for (const auto& [home, reason] : cases) {
    HostOptions options;
    std::string error;
    EXPECT_FALSE(EnterHomeFolder(home, options, &error)) << home;
    EXPECT_NE(error.find(reason), std::string::npos) << error;
    EXPECT_EQ(std::filesystem::current_path(), cwd);
  }
  EXPECT_FALSE(std::filesystem::exists(tree / "gone"));
}

}  // namespace
}  // namespace marquee
