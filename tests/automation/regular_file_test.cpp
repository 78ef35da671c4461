/*
 * Tests reading a regular file into a string, and refusing a pipe, a device, a folder or a missing
 * file without blocking. The outcome is an error code, and the contents come back through the
 * second argument, which must be empty after a failure. Windows and other systems set up their own
 * pipe and device, then share the same cases.
 */
#include "automation/regular_file.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/types.h>
#endif

#include <future>
#include <string>

#include "support/scratch_folder.h"

namespace tw::automation {
namespace {

using tw::testing::ScratchFolder;
using tw::testing::WriteBytes;

TEST(ReadRegularFile, ReadsAWholeFileAndAPrefix) {
  ScratchFolder scratch;
  const auto file = scratch.path() / "f.txt";
  std::string big(3 << 20, 'x');  // more than one read block
  // A different last byte shows that the end of the file arrived, and in its place.
  big.back() = 'y';
  WriteBytes(file, big);
  std::string contents;
  EXPECT_FALSE(ReadRegularFile(file, contents));
  EXPECT_EQ(contents, big);
  // `contents` still holds the 3 MiB of the first read, so this also shows that a read replaces
  // the old text and does not append to it.
  EXPECT_FALSE(ReadRegularFile(file, contents, 10));
  EXPECT_EQ(contents, std::string(10, 'x'));
}

TEST(ReadRegularFile, RefusesWhatIsNotARegularFileWithoutWaiting) {
  ScratchFolder scratch;
#ifdef _WIN32
  // A named pipe that nobody ever writes to: a reader that waited would hang.
  const std::filesystem::path fifo = L"\\\\.\\pipe\\tagwright-test-" + std::to_wstring(GetCurrentProcessId());
  const HANDLE pipe = CreateNamedPipeW(fifo.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 0, 0, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  const std::filesystem::path device = L"\\\\.\\NUL";
#else
  const auto fifo = scratch.path() / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // This device never reports an end, so a reader that took it for a file would go on reading.
  const std::filesystem::path device = "/dev/zero";
#endif
  struct Case {
    std::filesystem::path path;
    std::error_code expected;
  };
  const Case cases[] = {
      {fifo, FileKindError::kFifo},
      {device, FileKindError::kDevice},
      {scratch.path(), FileKindError::kFolder},
      {scratch.path() / "missing", std::make_error_code(std::errc::no_such_file_or_directory)},
  };
  for (const Case& c : cases) {
    // On another thread, so a reader that blocks fails the test instead of hanging it.
    auto read = std::async(std::launch::async, [&] {
      // Starts with old text, so that a refusal which forgets to clear it is noticed.
      std::string contents = "left over";
      const std::error_code error = ReadRegularFile(c.path, contents);
      EXPECT_EQ(contents, "") << c.path;
      return error;
    });
    ASSERT_EQ(read.wait_for(std::chrono::seconds(20)), std::future_status::ready) << c.path << " blocked the reader";
    const std::error_code error = read.get();
    EXPECT_EQ(error, c.expected) << c.path << ": " << error.message();
  }
  EXPECT_NE(std::error_code(FileKindError::kFifo).message().find("not a regular file"), std::string::npos);
#ifdef _WIN32
  // The pipe is closed after the loop because its name has to exist while the cases run.
  CloseHandle(pipe);
#endif
}

}  // namespace
}  // namespace tw::automation
