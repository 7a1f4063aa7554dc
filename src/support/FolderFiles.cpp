/*
 * Lists a folder with opendir and readdir and filters names through the caller's predicate. Each
 * remaining non-folder entry is reported with the size and time from fstatat.
 */
#include "FolderFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <memory>
#include <string>

void ForEachFile(std::string_view folder, const std::function<bool(std::string_view name)> &wanted,
                 const std::function<void(const TSearchRec &entry)> &found)
{
    const std::string path(folder);
    // closedir runs however the function ends, and an empty path gives no directory.
    const std::unique_ptr<DIR, int (*)(DIR *)> directory(path.empty() ? nullptr : ::opendir(path.c_str()), ::closedir);
    if (!directory)
        return;
    const int descriptor = ::dirfd(directory.get());
    while (const dirent *entry = ::readdir(directory.get())) {
        // d_type skips folders without a stat call; entries of unknown type reach the S_ISDIR test
        // below.
        if (entry->d_type == DT_DIR || !wanted(entry->d_name))
            continue;
        struct stat status {};
        // Flags 0 follow symbolic links, so a link to a file reports the target's size and time,
        // and a link to a folder is skipped.
        if (::fstatat(descriptor, entry->d_name, &status, 0) != 0 || S_ISDIR(status.st_mode))
            continue;
        found({entry->d_name, status.st_size, status.st_mtim.tv_sec});
    }
}
