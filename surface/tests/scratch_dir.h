// A fixture for tests that touch files: a fresh empty directory made current
// for the test (the old one restored after), and a surface whose error
// handler records the numbers it is given.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "surface/surface.h"
#include "surface/testing/program_run.h"

namespace surface {

class ScratchDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_cwd_ = std::filesystem::current_path();
    ASSERT_FALSE(dir_.empty());
    std::filesystem::current_path(dir_);
    InitSurface(s_);
    s_.on_error = [this](int code) { errors_.push_back(code); };
  }
  void TearDown() override {
    PrinterClose(s_);
    std::filesystem::current_path(old_cwd_);
  }

  // Every entry of the scratch directory, sorted, hidden ones included.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  Surface s_;
  std::vector<int> errors_;
  testing_support::ScratchFolder folder_{"surface-files"};
  const std::string dir_ = folder_.path;
  std::filesystem::path old_cwd_;
};

}  // namespace surface
