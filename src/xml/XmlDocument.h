#pragma once

// XML documents: reading a file into a tree under an implicit root named "Root", and writing a
// tree back in the one fixed layout. Bytes go in and out unchanged apart from the escapes.

#include "XmlNode.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

class QIODevice;
class QString;

// A file could not be opened, created or written; the message names the file and the reason.
class EFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A new root named "Root" holding the file's content; an empty root when there is no such file.
// Raises EFileError "Cannot open file "NAME". REASON" when the file exists but cannot be read.
std::unique_ptr<TxmlNode> LoadXmlFile(const QString &fileName);

// Writes the tree under root to a temporary file beside fileName and renames it over fileName,
// so a failed write leaves an existing file whole. Raises EFileError "Cannot create file "NAME".
// REASON" on failure. The encoding, which may be empty, is only named in the declaration.
void SaveXmlFile(const TxmlNode &root, const QString &fileName, std::string_view encoding = {});
// Writes the same bytes onto a stream; raises EFileError "Stream write error" when it refuses them.
void SaveXmlStream(const TxmlNode &root, QIODevice &stream, std::string_view encoding = {});
// The bytes both of them write: the declaration, the comment line, then the root's children.
std::string XmlText(const TxmlNode &root, std::string_view encoding = {});

std::string EscapeXml(std::string_view text);
std::string UnescapeXml(std::string_view text);
void AppendUnescapedXml(std::string &out, std::string_view text);
