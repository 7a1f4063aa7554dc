#pragma once

// One pass over the files of a folder.

#include "FileList.h"

#include <functional>
#include <string_view>

// Calls `found` for every file of the folder, hidden ones included and folders left out, in the
// order the file system returns them, with its size and last-write time; only names that
// `wanted` accepts are looked at further, and no file is opened. A folder that cannot be read
// (gone, no directory, no permission) has no files.
void ForEachFile(std::string_view folder, const std::function<bool(std::string_view name)> &wanted,
                 const std::function<void(const TSearchRec &entry)> &found);
