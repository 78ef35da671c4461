// Where the component is installed: the folder that holds its own file, as
// an in-process server finds its module's path. Its list files live in
// "Lists" there.
#pragma once

#include <filesystem>

namespace tw::system {

// The folder of the component's file, or the folder a host has installed it
// as (SetComponentFolder). Never ends with a separator.
std::filesystem::path ComponentFolder();

// Makes the component behave as if its file were in `folder`, for hosts that
// keep several installations (homes) with their own lists and databases.
// An empty path goes back to the folder of the component's file.
void SetComponentFolder(const std::filesystem::path& folder);

}  // namespace tw::system
