// The file system object as the list generators write through it: lines end
// with CRLF, a file changes only when its stream is closed, and the errors a
// script meets come with the real object's numbers.
#include "platform/scripting/file_system_object.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include "automation/apartment.h"
#include "automation/dispatch.h"
#include "automation/registry.h"
#include "support/scratch_folder.h"

namespace tw::platform::scripting {
namespace {

using automation::Call;
using automation::ObjectRef;
using automation::Variant;
using testing::ErrorRaisedBy;
using testing::ReadBytes;
using testing::WriteBytes;

// Gives each test a scratch folder and a file system object created through the registry, the way
// a script gets it.
class FileSystemObjectTest : public ::testing::Test {
 protected:
  FileSystemObjectTest() {
    // Registration has to come before CreateObject, which looks the ProgID up in the registry.
    Register(StandInSettings{});
    transcript().Clear();
    fso_ = automation::CreateObject(kProgId);
  }
  // Clears the transcript on the way out too, because the apartment that owns it outlives the
  // fixture.
  ~FileSystemObjectTest() override { transcript().Clear(); }

  static automation::Transcript& transcript() { return automation::Apartment::Current().transcript(); }

  // Passes True for overwrite, so the tests can open a stream on a file that already exists.
  ObjectRef Create(const std::filesystem::path& file) const {
    return automation::CallObject(fso_, "CreateTextFile", {Variant(file.string()), Variant(true)});
  }
  std::filesystem::path file() const { return folder_.path() / "list.xml"; }

  testing::ScratchFolder folder_;
  ObjectRef fso_;
};

TEST_F(FileSystemObjectTest, WriteLineEndsEveryLineWithCrLfAndWriteAddsNothing) {
  ObjectRef stream = Create(file());
  Call(stream, "writeline", {Variant("<xml>")});  // names are looked up ignoring case
  Call(stream, "Write", {Variant("a")});
  Call(stream, "Write", {Variant("b")});
  Call(stream, "WriteLine");
  Call(stream, "WriteLine", {Variant("")});
  Call(stream, "Close");
  // The two Write calls join into "ab", and the bare WriteLine ends that line. WriteLine with an
  // empty string then adds one more CRLF, giving an empty line.
  EXPECT_EQ(ReadBytes(file()), "<xml>\r\nab\r\n\r\n");
}

TEST_F(FileSystemObjectTest, FileChangesOnlyAtCloseAndADroppedStreamLeavesTheOldFileWhole) {
  WriteBytes(file(), "old list\r\n");
  {
    // The inner scope holds the only reference to the stream, so its closing brace drops the
    // stream with its text still unwritten.
    ObjectRef stream = Create(file());
    Call(stream, "WriteLine", {Variant("new list")});
    EXPECT_EQ(ReadBytes(file()), "old list\r\n") << "nothing reaches the file before Close";
  }
  EXPECT_EQ(ReadBytes(file()), "old list\r\n") << "dropped without Close";
  EXPECT_TRUE(transcript().OfKind("file_written").empty());

  ObjectRef stream = Create(file());
  Call(stream, "WriteLine", {Variant("new list")});
  Call(stream, "Close");
  EXPECT_EQ(ReadBytes(file()), "new list\r\n");
  // Nothing else is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 1);
}

TEST_F(FileSystemObjectTest, CloseRecordsTheFileWrittenOnce) {
  ObjectRef stream = Create(file());
  Call(stream, "WriteLine", {Variant("row")});
  Call(stream, "Close");
  // A second Close is accepted without an error and must not record the file again.
  Call(stream, "Close");
  const auto written = transcript().OfKind("file_written");
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0]->Find("path")->ToString(), file().string());
  // Three letters and the CRLF make 5 bytes.
  EXPECT_EQ(written[0]->Find("bytes")->ToDouble(), 5.0);
}

TEST_F(FileSystemObjectTest, RaisesTheScriptingErrors) {
  WriteBytes(file(), "kept");
  // The actions are only stored here and run later inside ErrorRaisedBy. They capture by
  // reference, so they use the fixture's members as they are at that moment.
  struct Case {
    const char* name;
    std::function<void()> action;
    int32_t number;
  } cases[] = {
      {"missing folder", [&] { Create(folder_.path() / "Lists" / "x.xml"); }, 76},
      {"existing file without overwrite",
       [&] { automation::CallObject(fso_, "CreateTextFile", {Variant(file().string()), Variant(false)}); }, 58},
      {"write after close",
       [&] {
         // Writes to a different file, because closing a stream on file() would replace the "kept"
         // that is checked below.
         ObjectRef stream = Create(folder_.path() / "other.xml");
         Call(stream, "Close");
         Call(stream, "WriteLine", {Variant("late")});
       },
       54},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const automation::AutomationError error = ErrorRaisedBy(c.action);
    EXPECT_EQ(error.number(), c.number);
    EXPECT_EQ(error.source(), "Microsoft VBScript runtime error");
  }
  // The first action can be run a second time because its failure creates nothing, which the next
  // line confirms for the folder.
  EXPECT_NE(ErrorRaisedBy(cases[0].action).description().find("Path not found"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "Lists"));
  EXPECT_EQ(ReadBytes(file()), "kept");

  // Overwrite is the default.
  ObjectRef stream = automation::CallObject(fso_, "CreateTextFile", {Variant(file().string())});
  Call(stream, "Close");
  // Closing a stream that was never written to still replaces the old content, leaving an empty
  // file.
  EXPECT_EQ(ReadBytes(file()), "");
}

}  // namespace
}  // namespace tw::platform::scripting
