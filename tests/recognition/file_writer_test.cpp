#include "system/file_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/error.h"
#include "support/failing_file_system.h"
#include "support/scratch_folder.h"

namespace tw::system {
namespace {

using ::testing::HasSubstr;
using tw::testing::ErrorRaisedBy;
using tw::testing::ReadBytes;
using tw::testing::ScratchFolder;
using tw::testing::WriteBytes;

using Step = tw::testing::FailingStep;
using tw::testing::FailingFileSystem;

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
  constexpr const char* kNames[] = {"None", "Create", "Append", "Sync", "Close", "Rename", "Link"};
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
  EXPECT_THAT(error.description(),
              HasSubstr(std::make_error_code(std::errc::no_such_file_or_directory).message()));
}

}  // namespace
}  // namespace tw::system
