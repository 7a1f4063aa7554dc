#pragma once

// A file's directory entry, the local date-time of a file time, and the list of the files of
// the listed folder with their sizes and times.

#include "DateTime.h"

#include <QCollator>

#include <cstdint>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// One directory entry: the name without folder, the size in bytes and the last-write time (UTC,
// seconds since 1970).
struct TSearchRec {
    std::string Name;
    std::int64_t Size = 0;
    std::time_t LastWriteTime = 0;
};

// The entry of the file or folder at a path, whatever its attributes; none when there is none.
std::optional<TSearchRec> FindFileEntry(std::string_view path);

// The local date-time of a file time at the 2-second resolution of the years 1980 to 2107; 0 for
// a time outside that range. The zone offset is the one in force at that time, so the value of
// an unchanged file stays the same all year.
TDateTime FileTimeToLocalDateTime(std::time_t fileTime);

struct TFileInfo {
    std::int32_t Size = 0; // low 32 bits of the size, taken as signed
    TDateTime Date = 0;    // FileTimeToLocalDateTime of the last-write time
};

TFileInfo FileInfoOf(const TSearchRec &entry);

// File names of one folder, sorted and compared without regard to letter case by the user's
// locale, each with its TFileInfo.
class TFileList {
public:
    // Adds the entry under its name; a name already present keeps its first entry.
    void AddFile(const TSearchRec &entry);
    const TFileInfo *FindFile(std::string_view name) const;
    void Clear();
    int Count() const;

private:
    struct TNameLess {
        using is_transparent = void;
        TNameLess();
        QCollator collator;
        bool operator()(std::string_view a, std::string_view b) const;
    };

    std::map<std::string, TFileInfo, TNameLess> FFiles;
};
