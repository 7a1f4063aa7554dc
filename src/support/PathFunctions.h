#pragma once

// Path text helpers and the folders the program keeps its files in. Paths are bytes, UTF-8 on
// Linux; "\" and "/" both count as delimiters where a function says so.

#include <optional>
#include <string>
#include <string_view>

// Folder identifiers understood by GetSpecialFolder.
constexpr int SpecialFolderDocuments = 5;
constexpr int SpecialFolderAppData = 26;
constexpr int SpecialFolderPictures = 39;

// The path ending in a delimiter: empty stays empty; a lone drive letter becomes a drive root
// ("c" -> "c:\"); otherwise "/" is appended when the path holds a "/" anywhere, else "\".
std::string AddPathDelimiter(std::string_view path);
// The path without one trailing "\" or "/"; paths shorter than 2 bytes and drive roots ("C:\",
// "c:/") are returned unchanged.
std::string RemovePathDelimiter(std::string_view path);
// The part of the path after its last "/" (the whole path when it has none); "\" and ":" are
// ordinary characters of a file name here.
std::string ExtractFileName(std::string_view path);

// The folder of the running executable, ending in a delimiter.
std::string GetExecutableFolder();
// The system's temporary folder, ending in a delimiter.
std::string GetTempFolder();
// The user's data home ($XDG_DATA_HOME, by default ~/.local/share), without a trailing
// delimiter; the temporary folder when the system names none. The folder may not exist yet.
std::string GetAppDataFolder();
// An existing special folder by its identifier (Pictures, Documents, the data home; from the
// XDG user folders), without a trailing delimiter; none for an unknown identifier or a folder
// that does not exist.
std::optional<std::string> GetSpecialFolder(int folderId);
