// A temporary folder of a test's own, removed with everything in it when the
// test ends, plus whole-file helpers for looking at what was written.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "automation/error.h"

namespace tw::testing {

// The names in `folder`, sorted.
inline std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class ScratchFolder {
 public:
  ScratchFolder() {
    std::random_device entropy;
    do {
      path_ = std::filesystem::temp_directory_path() / ("tagwright-test-" + std::to_string(entropy()));
    } while (!std::filesystem::create_directory(path_));
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream stream(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream stream(path, std::ios::binary | std::ios::trunc);
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The AutomationError that `action` raises; a test failure when it raises none.
template <typename Action>
automation::AutomationError ErrorRaisedBy(Action&& action) {
  try {
    action();
  } catch (const automation::AutomationError& error) {
    return error;
  }
  ADD_FAILURE() << "no AutomationError was raised";
  return automation::AutomationError(0, "");
}

}  // namespace tw::testing
