#include "surface/sdl/compose_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "surface/testing/program_run.h"

namespace surface {
namespace {

// Sets the variables the choice reads for one case and puts them back after.
class ComposeCacheEnvironment : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.path.empty());
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      saved_[Index(name)] = value ? std::optional<std::string>(value) : std::nullopt;
    }
    setenv("HOME", (folder_.path + "/home").c_str(), 1);
    setenv("XDG_CACHE_HOME", (folder_.path + "/cache").c_str(), 1);
    unsetenv("XCOMPOSECACHE");
    std::filesystem::create_directory(folder_.path + "/home");
  }
  void TearDown() override {
    for (const char* name : kNames) {
      const std::optional<std::string>& value = saved_[Index(name)];
      value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
  }
  static constexpr const char* kNames[] = {"HOME", "XDG_CACHE_HOME", "XCOMPOSECACHE"};
  static size_t Index(const char* name) {
    for (size_t i = 0; i < std::size(kNames); ++i)
      if (std::string(kNames[i]) == name) return i;
    return 0;
  }
  testing_support::ScratchFolder folder_{"compose-cache-test"};
  std::optional<std::string> saved_[std::size(kNames)];
};

constexpr uid_t kUser = 1000;

TEST_F(ComposeCacheEnvironment, AnOrdinaryUserGetsAPrivateFolderTwice) {
  const std::string expected = folder_.path + "/cache/kalmoth-rondely/compose";
  EXPECT_EQ(ComposeCacheFolder(), expected);
  for (int start = 0; start < 2; ++start) {  // the second finds the folder made
    unsetenv("XCOMPOSECACHE");
    ASSERT_TRUE(NameComposeCache(kUser));
    ASSERT_NE(std::getenv("XCOMPOSECACHE"), nullptr);
    EXPECT_EQ(std::string(std::getenv("XCOMPOSECACHE")), expected);
    // libX11 takes no folder that others may write to.
    struct stat st {};
    ASSERT_EQ(stat(expected.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0077, 0u);
  }
}

TEST_F(ComposeCacheEnvironment, TheUsersOwnChoiceRootAndAnUnusableFolderLeaveTheEnvironmentAlone) {
  // The user's own cache folder.
  setenv("XCOMPOSECACHE", (folder_.path + "/mine").c_str(), 1);
  EXPECT_FALSE(NameComposeCache(kUser));
  EXPECT_EQ(std::string(std::getenv("XCOMPOSECACHE")), folder_.path + "/mine");
  // Even an empty one: what libX11 makes of it is the user's to say.
  setenv("XCOMPOSECACHE", "", 1);
  EXPECT_FALSE(NameComposeCache(kUser));
  EXPECT_EQ(std::string(std::getenv("XCOMPOSECACHE")), "");
  unsetenv("XCOMPOSECACHE");

  // The folder libX11 looks in by itself.
  std::filesystem::create_directory(folder_.path + "/home/.compose-cache");
  EXPECT_FALSE(NameComposeCache(kUser));
  EXPECT_EQ(std::getenv("XCOMPOSECACHE"), nullptr);
  std::filesystem::remove(folder_.path + "/home/.compose-cache");

  // Root, for whom libX11 keeps no cache.
  EXPECT_FALSE(NameComposeCache(0));
  EXPECT_EQ(std::getenv("XCOMPOSECACHE"), nullptr);
  EXPECT_FALSE(std::filesystem::exists(folder_.path + "/cache"));

  // A cache folder that cannot be made (a file stands in its place): the
  // table is compiled as before.
  testing_support::WriteWholeFile(folder_.path + "/cache", "not a folder");
  EXPECT_FALSE(NameComposeCache(kUser));
  EXPECT_EQ(std::getenv("XCOMPOSECACHE"), nullptr);

  // No home and no cache folder named.
  unsetenv("HOME");
  unsetenv("XDG_CACHE_HOME");
  EXPECT_EQ(ComposeCacheFolder(), "");
  EXPECT_FALSE(NameComposeCache(kUser));
  EXPECT_EQ(std::getenv("XCOMPOSECACHE"), nullptr);
}

}  // namespace
}  // namespace surface
