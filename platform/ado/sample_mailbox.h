// A sample mailbox for demonstrations and first runs: a few messages in its
// Inbox, among them one with an encoded subject and sender, one with an
// attachment and high importance, and one in HTML and plain text.
#pragma once

#include <filesystem>
#include <string_view>

namespace tw::platform::ado {

// Writes the sample messages into <home>/Mail/<mailbox_name>/Inbox (a
// Maildir, made with its folders when missing) and returns that folder.
// Sample messages already there are replaced; other messages stay. Each
// message file's time is its received time. Raises 5 when `mailbox_name`
// cannot be a folder name (IsSafeFolderName), 75 when a file cannot be
// written.
std::filesystem::path CreateSampleMailbox(const std::filesystem::path& home, std::string_view mailbox_name);

}  // namespace tw::platform::ado
