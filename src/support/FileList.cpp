/*
 * Builds file entries from stat and converts file times to local TDateTime values at even seconds,
 * giving 0 outside 1980–2107. It also keeps a map of names to size and date, ordered by a
 * case-insensitive locale collator. FindFileEntry produces a TSearchRec, FileInfoOf reduces it to
 * a TFileInfo, and TFileList stores that under the entry's name.
 */
#include "FileList.h"

#include "PathFunctions.h"

#include <QString>

#include <sys/stat.h>

std::optional<TSearchRec> FindFileEntry(std::string_view path)
{
    const std::string name(path);
    struct stat status {};
    // An empty path is refused before stat runs; a failing stat gives none.
    if (name.empty() || ::stat(name.c_str(), &status) != 0)
        return std::nullopt;
    return TSearchRec{ExtractFileName(path), status.st_size, status.st_mtim.tv_sec};
}

TDateTime FileTimeToLocalDateTime(std::time_t fileTime)
{
    std::tm local{};
    if (!localtime_r(&fileTime, &local))
        return 0;
    const int year = local.tm_year + 1900;
    if (year < 1980 || year > 2107)
        return 0;
    const std::optional<TDateTime> date = TryEncodeDate(year, local.tm_mon + 1, local.tm_mday);
    // Seconds are rounded down to an even number, so 37 becomes 36.
    const std::optional<TDateTime> time = TryEncodeTime(local.tm_hour, local.tm_min, local.tm_sec / 2 * 2);
    if (!date || !time)
        return 0;
    return *date + *time;
}

TFileInfo FileInfoOf(const TSearchRec &entry)
{
    // Passing through uint32_t keeps only the low 32 bits, so 4294967297 bytes becomes 1.
    return {static_cast<std::int32_t>(static_cast<std::uint32_t>(entry.Size)), FileTimeToLocalDateTime(entry.LastWriteTime)};
}

TFileList::TNameLess::TNameLess()
{
    collator.setCaseSensitivity(Qt::CaseInsensitive);
}

bool TFileList::TNameLess::operator()(std::string_view a, std::string_view b) const
{
    // Both names are decoded as UTF-8 for the collator. Because the comparator is transparent,
    // FindFile can search with a string_view.
    return collator.compare(QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size())),
                            QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())))
           < 0;
}

void TFileList::AddFile(const TSearchRec &entry)
{
    // Names that differ only in letter case are one key, so "A.txt" added after "a.txt" is
    // dropped.
    FFiles.try_emplace(entry.Name, FileInfoOf(entry));
}

const TFileInfo *TFileList::FindFile(std::string_view name) const
{
    const auto found = FFiles.find(name);
    return found == FFiles.end() ? nullptr : &found->second;
}

void TFileList::Clear()
{
    FFiles.clear();
}

int TFileList::Count() const
{
    return static_cast<int>(FFiles.size());
}
