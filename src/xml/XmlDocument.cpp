#include "XmlDocument.h"

#include "TextFunctions.h"
#include "XmlParser.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <unordered_map>
#include <vector>

namespace {

// Every file gets this comment as its second line; a node holding its text is not written, so a
// file read back does not repeat it.
constexpr std::string_view CreatedByText = " created by Corvel XML package ";
constexpr std::string_view LineEnd = "\r\n";

void AppendEscaped(std::string &out, std::string_view text)
{
    for (char c : text) {
        switch (c) {
        case '"': out += "&quot;"; break;
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
}

// The number of a character reference "&#...;": decimal, or hexadecimal after "x", "X", "$" or
// "0x"; the value of its leading digits, reduced to a byte.
char CharacterReference(std::string_view number)
{
    unsigned base = 10;
    for (std::string_view prefix : {"0x", "x", "X", "$"}) {
        if (number.starts_with(prefix)) {
            number.remove_prefix(prefix.size());
            base = 16;
            break;
        }
    }
    unsigned value = 0;
    for (char c : number) {
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            break;
        value = value * base + digit;
    }
    return static_cast<char>(value & 0xFF);
}

std::string FileErrorMessage(const char *what, const QString &fileName, const QString &reason)
{
    return std::string(what) + " \"" + fileName.toStdString() + "\". " + reason.toStdString();
}

// The value written for an entry is the value of the first entry with its name. Long lists are
// indexed by folded name so that writing stays linear in the number of entries.
class TWrittenValues {
public:
    explicit TWrittenValues(const std::vector<std::string> &entries) : entries(entries)
    {
        if (entries.size() <= IndexFrom)
            return;
        for (const std::string &entry : entries)
            firstByName.try_emplace(FoldTextLocale(EntryName(entry)), EntryValue(entry));
    }

    std::string_view operator[](std::size_t index) const
    {
        const std::string_view name = EntryName(entries[index]);
        if (!firstByName.empty())
            return firstByName.at(FoldTextLocale(name));
        for (std::size_t i = 0;; ++i) {
            if (SameTextLocale(EntryName(entries[i]), name))
                return EntryValue(entries[i]);
        }
    }

private:
    static constexpr std::size_t IndexFrom = 16;
    const std::vector<std::string> &entries;
    std::unordered_map<std::string, std::string_view> firstByName;
};

void AppendAttributes(std::string &out, const TxmlNode &node)
{
    const std::vector<std::string> &entries = node.Attributes();
    const TWrittenValues values(entries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        out.append(" ").append(EntryName(entries[i])).append("=\"");
        AppendEscaped(out, values[i]);
        out += '"';
    }
}

// The line that opens a node (the whole node when it has no children). A nameless node with
// nothing in it gives no line.
void AppendStartLine(std::string &out, const TxmlNode &node, std::size_t level)
{
    const std::size_t lineStart = out.size();
    out.append(2 * level, ' ');
    if (node.ChildCount() == 0 && !node.Text().empty() && node.IsComment()) {
        out.append("<!--").append(node.Text()).append("-->");
    } else {
        out.append("<").append(node.Name());
        AppendAttributes(out, node);
        if (node.ChildCount() > 0) {
            out += node.Attributes().empty() ? ">" : " >";
            AppendEscaped(out, node.Text());
        } else if (!node.Text().empty()) {
            out += '>';
            AppendEscaped(out, node.Text());
            out.append("</").append(node.Name()).append(">");
        } else {
            out += " />";
        }
    }
    if (TrimBlanks(std::string_view(out).substr(lineStart)) == "< />")
        out.resize(lineStart);
    else
        out += LineEnd;
}

// Devices may take part of a block at a time; a device that takes nothing has failed.
bool WriteAll(QIODevice &device, std::string_view bytes)
{
    while (!bytes.empty()) {
        const qint64 written = device.write(bytes.data(), static_cast<qint64>(bytes.size()));
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void AppendEndLine(std::string &out, const TxmlNode &node, std::size_t level)
{
    out.append(2 * level, ' ').append("</").append(node.Name()).append(">").append(LineEnd);
}

} // namespace

std::string EscapeXml(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    AppendEscaped(out, text);
    return out;
}

std::string UnescapeXml(std::string_view text)
{
    std::string out;
    AppendUnescapedXml(out, text);
    return out;
}

void AppendUnescapedXml(std::string &out, std::string_view text)
{
    out.reserve(out.size() + text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t amp = std::min(text.find('&', i), text.size());
        out.append(text.substr(i, amp - i));
        if (amp == text.size())
            break;
        const std::string_view rest = text.substr(amp + 1);
        i = amp + 1;
        static constexpr std::pair<std::string_view, char> Named[] = {
            {"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"nbsp;", ' '}, {"quot;", '"'}};
        const auto named = std::find_if(std::begin(Named), std::end(Named), [&](const auto &n) { return rest.starts_with(n.first); });
        if (named != std::end(Named)) {
            out += named->second;
            i += named->first.size();
        } else if (rest.starts_with('#')) {
            const std::size_t semicolon = rest.find(';');
            out += CharacterReference(rest.substr(1, semicolon == std::string_view::npos ? std::string_view::npos : semicolon - 1));
            i = semicolon == std::string_view::npos ? text.size() : i + semicolon + 1;
        } else if (!rest.empty()) {
            // An unknown reference: the "&" is dropped and the byte after it kept.
            out += rest.front();
            ++i;
        }
    }
}

std::string XmlText(const TxmlNode &root, std::string_view encoding)
{
    std::string out = "<?xml version=\"1.0\"";
    if (!encoding.empty())
        out.append(" encoding=\"").append(encoding).append("\"");
    out.append("?>").append(LineEnd);
    out.append("<!--").append(CreatedByText).append("-->").append(LineEnd);

    // Depth first without recursion: each frame is an open node and the next child to write.
    struct TFrame {
        const TxmlNode *node;
        std::size_t next;
    };
    std::vector<TFrame> open{{&root, 0}};
    while (!open.empty()) {
        TFrame &frame = open.back();
        const std::size_t level = open.size();
        if (frame.next == frame.node->ChildCount()) {
            if (level > 1)
                AppendEndLine(out, *frame.node, level - 1);
            open.pop_back();
            continue;
        }
        const TxmlNode &child = frame.node->Child(frame.next++);
        if (child.Text() == CreatedByText)
            continue;
        AppendStartLine(out, child, level);
        if (child.ChildCount() > 0)
            open.push_back({&child, 0});
    }
    return out;
}

void SaveXmlStream(const TxmlNode &root, QIODevice &stream, std::string_view encoding)
{
    if (!WriteAll(stream, XmlText(root, encoding)))
        throw EFileError("Stream write error");
}

void SaveXmlFile(const TxmlNode &root, const QString &fileName, std::string_view encoding)
{
    const std::string text = XmlText(root, encoding);
    QSaveFile file(fileName);
    // Unbuffered, so that every failed write is seen, with its reason, before commit(): commit()
    // would rename a file whose final flush of buffered bytes failed (Qt 6.4).
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw EFileError(FileErrorMessage("Cannot create file", fileName, file.errorString()));
    if (!WriteAll(file, text) || !file.commit())
        throw EFileError(FileErrorMessage("Cannot create file", fileName, file.errorString()));
}

std::unique_ptr<TxmlNode> LoadXmlFile(const QString &fileName)
{
    if (!QFileInfo::exists(fileName))
        return std::make_unique<TxmlNode>("Root");
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFileError(FileErrorMessage("Cannot open file", fileName, file.errorString()));
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EFileError(FileErrorMessage("Cannot open file", fileName, file.errorString()));
    return ParseXml(std::string_view(content.constData(), static_cast<std::size_t>(content.size())));
}
