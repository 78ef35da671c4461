// Outlook's application object, journal items and their attachments. The
// stand-in makes journal entries only; Display writes the entry as an
// iCalendar file into the journal folder and returns at once.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "automation/member_table.h"
#include "platform/outlook/journal_file.h"

namespace tw::platform::outlook {

// Outlook's published constants that the stand-in answers.
inline constexpr int32_t kOlJournalItem = 4;
inline constexpr int32_t kOlByReference = 4;

class Application : public automation::Automatable<Application> {
 public:
  // Entries are written into `journal_folder`, made when first needed.
  explicit Application(std::filesystem::path journal_folder) : journal_folder_(std::move(journal_folder)) {}

  static const automation::MemberTable<Application>& Members();
  std::string_view TypeName() const override { return "Application"; }
  // Outlook's _Application interface, by its published identifier.
  bool Implements(std::string_view interface_id) const override {
    return interface_id == "{00063001-0000-0000-C000-000000000046}";
  }

 private:
  std::filesystem::path journal_folder_;
};

class JournalItem : public automation::Automatable<JournalItem> {
 public:
  explicit JournalItem(std::filesystem::path journal_folder) : journal_folder_(std::move(journal_folder)) {}

  static const automation::MemberTable<JournalItem>& Members();
  std::string_view TypeName() const override { return "JournalItem"; }

  const JournalEntry& entry() const { return entry_; }
  // Writes the entry as a new file and records "journal_entry"; each call
  // writes another file. Returns the file's path.
  std::filesystem::path Display();

 private:
  friend class Attachments;
  std::filesystem::path journal_folder_;
  JournalEntry entry_;
};

// JournalItem.Attachments: links to files (olByReference) only.
class Attachments : public automation::Automatable<Attachments> {
 public:
  explicit Attachments(std::shared_ptr<JournalItem> item) : item_(std::move(item)) {}
  static const automation::MemberTable<Attachments>& Members();
  std::string_view TypeName() const override { return "Attachments"; }

 private:
  std::shared_ptr<JournalItem> item_;
};

// One attachment: a link to a file.
class Attachment : public automation::Automatable<Attachment> {
 public:
  explicit Attachment(std::string path_name) : path_name_(std::move(path_name)) {}
  static const automation::MemberTable<Attachment>& Members();
  std::string_view TypeName() const override { return "Attachment"; }

 private:
  std::string path_name_;
};

}  // namespace tw::platform::outlook
