// Opening and reading the list files, with every failure worded once for
// the readers that share them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "automation/regular_file.h"

namespace tw::recognition {

// The path as UTF-8, as error descriptions show it.
std::string ListPathText(const std::filesystem::path& path);

// The start of a read failure's description: Cannot read the list file
// "PATH": (the reason follows).
std::string CannotRead(const std::filesystem::path& path);

// Opens the list file at `path`. Raises AutomationError naming the file: 53
// (File not found) when it does not exist, 75 (Path/File access error) with
// the fault when it cannot be opened or is not a regular file.
void OpenListFile(const std::filesystem::path& path, automation::RegularFileReader& file);

// Reads up to `capacity` bytes of the open list file into `buffer`; returns
// 0 at its end. Raises 75 naming the file and the fault.
size_t ReadListFile(const std::filesystem::path& path, automation::RegularFileReader& file, char* buffer,
                    size_t capacity);

}  // namespace tw::recognition
