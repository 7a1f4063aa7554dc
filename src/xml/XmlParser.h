#pragma once

// The lenient reader: any bytes at all make a tree, and reading always completes. The whole input
// is held in memory and scanned once; text goes into the tree byte for byte, apart from escapes.

#include "XmlNode.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The reader's scratch buffer: bytes appended one at a time or a block at a time.
class TBufferedString {
public:
    TBufferedString() { bytes.reserve(255); }

    void Append(char c) { bytes.push_back(c); }
    void Write(std::string_view block) { bytes.append(block); }
    // Empties the buffer and keeps its room for the next use.
    void Clear() { bytes.clear(); }
    bool IsEmpty() const { return bytes.empty(); }
    bool Is(char c) const { return bytes.size() == 1 && bytes[0] == c; }
    std::string_view View() const { return bytes; }

private:
    std::string bytes;
};

class TxmlParser {
public:
    // Reads into root: its children are replaced, its own name, attributes and text stay.
    TxmlParser(std::string_view input, TxmlNode &root);
    void Read();

private:
    bool AtEnd() const { return position >= input.size(); }
    char Current() const { return input[position]; }
    void Next()
    {
        if (position < input.size())
            ++position;
    }

    // The bytes from the current one on that are members of the class; the first that is not
    // becomes current.
    std::string_view TakeWhile(const std::array<bool, 256> &members)
    {
        std::size_t end = position;
        while (end < input.size() && members[static_cast<unsigned char>(input[end])])
            ++end;
        const std::string_view taken = input.substr(position, end - position);
        position = end;
        return taken;
    }

    void CutRun();
    // Each answers false when reading ends after its token.
    bool ApplyRun();
    bool ApplyStartTag();
    bool ApplyEndTag();
    void ApplyText();

    std::string ReadName();
    void ReadAttributeText(std::vector<std::string> &entries);
    void AppendQuotedValue(std::string &entry);
    std::string ReadComment();

    std::string_view input;
    std::size_t position = 0;
    std::optional<char> pending;
    TBufferedString run;
    std::vector<std::string> tagEntries;
    bool lineBreakInEntry = false;
    TxmlNode &root;
    TxmlNode *current;
};

// A new root named "Root" holding what input describes.
std::unique_ptr<TxmlNode> ParseXml(std::string_view input);
