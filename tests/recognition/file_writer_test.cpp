#include "system/file_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/error.h"
#include "support/scratch_folder.h"

namespace tw::system {
namespace {

using ::testing::HasSubstr;
using tw::testing::ErrorRaisedBy;
using tw::testing::ReadBytes;
using tw::testing::ScratchFolder;
using tw::testing::WriteBytes;

enum class Step { kCreate, kAppend, kSync, kClose, kRename };

// The real file system, except that one chosen step fails as a full disk would.
class FailingFileSystem final : public FileSystem {
 public:
  explicit FailingFileSystem(Step failing) : failing_(failing) {}

  std::error_code NewTemporaryFileBeside(const std::filesystem::path& target,
                                         std::filesystem::path& temporary_path,
                                         std::unique_ptr<WritableFile>& file) override {
    if (failing_ == Step::kCreate) return Failure();
    std::unique_ptr<WritableFile> real;
    if (std::error_code error = DefaultFileSystem().NewTemporaryFileBeside(target, temporary_path, real)) {
      return error;
    }
    file = std::make_unique<File>(std::move(real), failing_);
    return {};
  }
  std::error_code RenameFile(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return failing_ == Step::kRename ? Failure() : DefaultFileSystem().RenameFile(from, to);
  }
  std::error_code RemoveFile(const std::filesystem::path& path) override {
    return DefaultFileSystem().RemoveFile(path);
  }

 private:
  static std::error_code Failure() { return std::make_error_code(std::errc::no_space_on_device); }

  class File final : public WritableFile {
   public:
    File(std::unique_ptr<WritableFile> real, Step failing) : real_(std::move(real)), failing_(failing) {}
    std::error_code Append(std::string_view data) override {
      if (failing_ != Step::kAppend) return real_->Append(data);
      real_->Append(data.substr(0, data.size() / 2));  // a partial write, then the failure
      return Failure();
    }
    std::error_code Sync() override { return failing_ == Step::kSync ? Failure() : real_->Sync(); }
    std::error_code Close() override {
      const std::error_code error = real_->Close();
      return failing_ == Step::kClose ? Failure() : error;
    }

   private:
    std::unique_ptr<WritableFile> real_;
    Step failing_;
  };

  Step failing_;
};

std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

TEST(ReplaceFileAtomically, CreatesOrReplacesTheTargetAndLeavesNothingElse) {
  ScratchFolder folder;
  const auto target = folder.path() / "list.xml";

  ReplaceFileAtomically(target, "first\r\n");
  EXPECT_EQ(ReadBytes(target), "first\r\n");
  ReplaceFileAtomically(target, "second, longer\r\n");
  EXPECT_EQ(ReadBytes(target), "second, longer\r\n");
  ReplaceFileAtomically(target, "");
  EXPECT_EQ(ReadBytes(target), "");

  EXPECT_THAT(NamesIn(folder.path()), ::testing::ElementsAre("list.xml"));
}

std::string StepName(const ::testing::TestParamInfo<Step>& info) {
  constexpr const char* kNames[] = {"Create", "Append", "Sync", "Close", "Rename"};
  return kNames[static_cast<int>(info.param)];
}

class ReplaceFileAtomicallyFailure : public ::testing::TestWithParam<Step> {};

TEST_P(ReplaceFileAtomicallyFailure, KeepsThePreviousFileRemovesTheTemporaryAndRaises75) {
  ScratchFolder folder;
  const auto target = folder.path() / "list.xml";
  WriteBytes(target, "previous contents");
  FailingFileSystem file_system(GetParam());

  const automation::AutomationError error =
      ErrorRaisedBy([&] { ReplaceFileAtomically(target, "new contents that never land", file_system); });

  EXPECT_EQ(error.number(), automation::vberr::kPathFileAccess);
  EXPECT_EQ(error.source(), "Tagwright");
  EXPECT_THAT(error.description(), HasSubstr(target.string()));
  EXPECT_THAT(error.description(), HasSubstr(std::make_error_code(std::errc::no_space_on_device).message()));
  EXPECT_EQ(ReadBytes(target), "previous contents");
  EXPECT_THAT(NamesIn(folder.path()), ::testing::ElementsAre("list.xml"));
}

INSTANTIATE_TEST_SUITE_P(EveryStep, ReplaceFileAtomicallyFailure,
                         ::testing::Values(Step::kCreate, Step::kAppend, Step::kSync, Step::kClose,
                                           Step::kRename),
                         StepName);

TEST(ReplaceFileAtomically, MissingFolderRaises75WithTheSystemReason) {
  ScratchFolder folder;
  const auto target = folder.path() / "Lists" / "list.xml";

  const automation::AutomationError error = ErrorRaisedBy([&] { ReplaceFileAtomically(target, "x"); });

  EXPECT_EQ(error.number(), automation::vberr::kPathFileAccess);
  EXPECT_THAT(error.description(), HasSubstr(target.string()));
  // The reason is the operating system's own text for its own code.
  std::filesystem::path temporary_path;
  std::unique_ptr<WritableFile> file;
  const std::error_code reason = DefaultFileSystem().NewTemporaryFileBeside(target, temporary_path, file);
  EXPECT_EQ(reason, std::errc::no_such_file_or_directory);
  EXPECT_THAT(error.description(), HasSubstr(reason.message()));
}

}  // namespace
}  // namespace tw::system
