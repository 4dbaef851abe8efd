// The pairing token: its form, the file that keeps it, its comparison, and which
// addresses count as this machine's loopback.
#include "host/web/pairing_token.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "temp_dir.h"

namespace marquee {
namespace {

namespace fs = std::filesystem;

TEST(PairingToken, NewTokensHaveTheFormAndDiffer) {
  std::set<std::string> seen;
  for (int i = 0; i < 64; ++i) {
    const std::string token = NewPairingToken();
    EXPECT_TRUE(IsPairingToken(token)) << token;
    seen.insert(token);
  }
  EXPECT_EQ(seen.size(), 64u);
}

TEST(PairingToken, FormIsExactly32LowerCaseHexDigits) {
  const std::pair<std::string, bool> cases[] = {
      {"0123456789abcdef0123456789abcdef", true},
      {"0123456789ABCDEF0123456789abcdef", false},
      {"0123456789abcdef0123456789abcde", false},
      {"0123456789abcdef0123456789abcdef0", false},
      {"0123456789abcdef0123456789abcdeg", false},
      {"", false},
  };
  for (const auto& [text, ok] : cases) EXPECT_EQ(IsPairingToken(text), ok) << text;
}

TEST(PairingToken, MissingFileIsMadePrivateAndKeepsItsToken) {
  testing::TempDir dir("token");
  const fs::path path = dir / "remote.token";
  std::string first;
  std::string error;
  ASSERT_TRUE(LoadOrCreateToken(path, first, &error)) << error;
  EXPECT_TRUE(IsPairingToken(first));
  EXPECT_EQ(dir.Read("remote.token"), first + "\n");
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::string second;
  ASSERT_TRUE(LoadOrCreateToken(path, second, &error)) << error;
  EXPECT_EQ(second, first);
}

TEST(PairingToken, FilesThatAreNotAPrivateTokenAreRefused) {
  const std::string good = "00112233445566778899aabbccddeeff";
  struct Case {
    const char* name;
    std::string bytes;
    fs::perms mode;
    bool ok;
  };
  const auto priv = fs::perms::owner_read | fs::perms::owner_write;
  const Case cases[] = {
      {"token with newline", good + "\n", priv, true},
      {"token without newline", good, priv, true},
      {"readable by others", good + "\n", priv | fs::perms::others_read, false},
      {"readable by the group", good + "\n", priv | fs::perms::group_read, false},
      {"writable by the group", good + "\n", priv | fs::perms::group_write, false},
      {"empty", "", priv, false},
      {"two newlines", good + "\n\n", priv, false},
      {"a second line", good + "\n" + good + "\n", priv, false},
      {"upper case", "00112233445566778899AABBCCDDEEFF\n", priv, false},
      {"short", good.substr(1) + "\n", priv, false},
      {"blank before", " " + good, priv, false},
      {"carriage return", good + "\r\n", priv, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir("token");
    const fs::path path = dir.File("remote.token", c.bytes);
    fs::permissions(path, c.mode);
    std::string token = "untouched";
    std::string error;
    EXPECT_EQ(LoadOrCreateToken(path, token, &error), c.ok) << error;
    if (c.ok) {
      EXPECT_EQ(token, good);
    } else {
      EXPECT_EQ(token, "untouched");
      EXPECT_FALSE(error.empty());
      EXPECT_EQ(error.find(good), std::string::npos) << "the token must not be told";
    }
    EXPECT_EQ(dir.Read("remote.token"), c.bytes) << "a refused file is left as it was";
  }
}

TEST(PairingToken, LinksDirectoriesAndUnreachablePlacesAreRefused) {
  testing::TempDir dir("token");
  const fs::path target = dir.File("real.token", "00112233445566778899aabbccddeeff\n");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(target, dir / "link.token");
  dir.Dir("folder.token");
  const fs::path cases[] = {dir / "link.token", dir / "folder.token", dir / "missing" / "remote.token"};
  for (const fs::path& path : cases) {
    std::string token;
    std::string error;
    EXPECT_FALSE(LoadOrCreateToken(path, token, &error)) << path;
    EXPECT_TRUE(token.empty());
    EXPECT_FALSE(error.empty());
  }
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST(PairingToken, MatchesOnlyTheSameToken) {
  const std::string token = "00112233445566778899aabbccddeeff";
  EXPECT_TRUE(TokenMatches(token, token));
  EXPECT_FALSE(TokenMatches(token, "00112233445566778899aabbccddeefe"));
  EXPECT_FALSE(TokenMatches(token, "10112233445566778899aabbccddeeff"));
  EXPECT_FALSE(TokenMatches(token, token.substr(0, 31)));
  EXPECT_FALSE(TokenMatches(token, token + "0"));
  EXPECT_FALSE(TokenMatches(token, ""));
  EXPECT_TRUE(TokenMatches("", ""));
}

TEST(PairingToken, LoopbackAddresses) {
  const std::pair<const char*, bool> cases[] = {
      {"127.0.0.1", true}, {"127.1.2.3", true},  {"::1", true},       {"localhost", true},
      {"LocalHost", true}, {"0.0.0.0", false},   {"::", false},       {"192.168.1.20", false},
      {"10.0.0.1", false}, {"", false},          {"localhost.", false}, {"127.0.0.1.evil", false},
      {"128.0.0.1", false}, {"::ffff:127.0.0.1", false},
  };
  for (const auto& [address, loopback] : cases) EXPECT_EQ(IsWebLoopbackAddress(address), loopback) << address;
}

}  // namespace
}  // namespace marquee
