// The POSIX file system behind DefaultFileSystem(). A Windows build supplies
// its own implementation of the same interface.
#if !defined(_WIN32)

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>

#include "system/file_writer.h"

namespace tw::system {
namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

class PosixWritableFile final : public WritableFile {
 public:
  explicit PosixWritableFile(int descriptor) : descriptor_(descriptor) {}
  ~PosixWritableFile() override {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  PosixWritableFile(const PosixWritableFile&) = delete;
  PosixWritableFile& operator=(const PosixWritableFile&) = delete;

  std::error_code Append(std::string_view data) override {
    while (!data.empty()) {
      const ssize_t written = ::write(descriptor_, data.data(), data.size());
      if (written < 0) {
        if (errno == EINTR) continue;
        return LastError();
      }
      data.remove_prefix(static_cast<size_t>(written));
    }
    return {};
  }

  std::error_code Sync() override { return ::fsync(descriptor_) == 0 ? std::error_code() : LastError(); }

  std::error_code Close() override {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    return ::close(descriptor) == 0 ? std::error_code() : LastError();
  }

 private:
  int descriptor_;
};

// Makes a finished rename survive a power cut; the rename itself has already
// taken effect, so a failure here is not reported.
void SyncFolderOf(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

class PosixFileSystem final : public FileSystem {
 public:
  std::error_code NewTemporaryFileBeside(const std::filesystem::path& target,
                                         std::filesystem::path& temporary_path,
                                         std::unique_ptr<WritableFile>& file) override {
    std::random_device entropy;
    constexpr int kAttempts = 100;
    std::error_code error;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      // Hidden, and never ending in the target's extension, so nothing that
      // looks for list files picks it up.
      std::filesystem::path candidate = target;
      std::string name(1, '.');
      name.append(target.filename().string()).append(".").append(std::to_string(entropy())).append(".tmp");
      candidate.replace_filename(name);
      const int descriptor = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (descriptor >= 0) {
        temporary_path = std::move(candidate);
        file = std::make_unique<PosixWritableFile>(descriptor);
        return {};
      }
      error = LastError();
      if (errno != EEXIST) break;
    }
    return error;
  }

  std::error_code RenameFile(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) return LastError();
    SyncFolderOf(to);
    return {};
  }

  std::error_code RemoveFile(const std::filesystem::path& path) override {
    return ::unlink(path.c_str()) == 0 ? std::error_code() : LastError();
  }
};

}  // namespace

FileSystem& DefaultFileSystem() {
  static PosixFileSystem file_system;
  return file_system;
}

}  // namespace tw::system

#endif  // !defined(_WIN32)
