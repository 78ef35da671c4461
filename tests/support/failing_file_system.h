// A file system for the writers' fault tests: the real one, except that the
// disk fills up after a set number of bytes (the write that crosses it lands
// partly, then fails with "No space left on device"), or that one chosen
// step fails as a full disk would. Installed process-wide for a test with
// ScopedFileSystem, so every writer meets it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

#include "system/file_writer.h"

namespace tw::testing {

enum class FailingStep { kNone, kCreate, kAppend, kSync, kClose, kRename, kLink };

class FailingFileSystem final : public system::FileSystem {
 public:
  // `failing` fails; kAppend writes half of the data first.
  explicit FailingFileSystem(FailingStep failing) : failing_(failing) {}
  // The disk holds `capacity` more bytes of new files.
  static FailingFileSystem FullAfter(size_t capacity) {
    FailingFileSystem file_system(FailingStep::kNone);
    file_system.capacity_ = capacity;
    return file_system;
  }

  static std::error_code Failure() { return std::make_error_code(std::errc::no_space_on_device); }

  std::error_code NewTemporaryFileBeside(const std::filesystem::path& target, std::filesystem::path& temporary_path,
                                         std::unique_ptr<system::WritableFile>& file) override {
    if (failing_ == FailingStep::kCreate) return Failure();
    std::unique_ptr<system::WritableFile> real;
    if (std::error_code error = Real().NewTemporaryFileBeside(target, temporary_path, real)) return error;
    file = std::make_unique<File>(std::move(real), *this);
    return {};
  }
  std::error_code RenameFile(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return failing_ == FailingStep::kRename ? Failure() : Real().RenameFile(from, to);
  }
  std::error_code LinkFile(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return failing_ == FailingStep::kLink ? Failure() : Real().LinkFile(from, to);
  }
  std::error_code RemoveFile(const std::filesystem::path& path) override { return Real().RemoveFile(path); }

 private:
  static system::FileSystem& Real() { return system::OperatingSystemFileSystem(); }

  class File final : public system::WritableFile {
   public:
    File(std::unique_ptr<system::WritableFile> real, FailingFileSystem& owner) : real_(std::move(real)), owner_(owner) {}
    std::error_code Append(std::string_view data) override {
      if (owner_.failing_ == FailingStep::kAppend) {
        real_->Append(data.substr(0, data.size() / 2));
        return Failure();
      }
      if (owner_.capacity_ && data.size() > *owner_.capacity_) {
        real_->Append(data.substr(0, *owner_.capacity_));
        *owner_.capacity_ = 0;
        return Failure();
      }
      if (owner_.capacity_) *owner_.capacity_ -= data.size();
      return real_->Append(data);
    }
    std::error_code Sync() override { return owner_.failing_ == FailingStep::kSync ? Failure() : real_->Sync(); }
    std::error_code Close() override {
      const std::error_code error = real_->Close();
      return owner_.failing_ == FailingStep::kClose ? Failure() : error;
    }

   private:
    std::unique_ptr<system::WritableFile> real_;
    FailingFileSystem& owner_;
  };

  FailingStep failing_;
  std::optional<size_t> capacity_;
};

// Makes every writer of the process use `file_system` while it lives.
class ScopedFileSystem {
 public:
  explicit ScopedFileSystem(system::FileSystem& file_system) { system::SetFileSystemForTesting(&file_system); }
  ~ScopedFileSystem() { system::SetFileSystemForTesting(nullptr); }
  ScopedFileSystem(const ScopedFileSystem&) = delete;
  ScopedFileSystem& operator=(const ScopedFileSystem&) = delete;
};

}  // namespace tw::testing
