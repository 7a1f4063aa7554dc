// Reads any bytes, writes the tree, reads that and writes again: nothing may crash, and where
// the round-trip rule promises it, the second file equals the first. The rule holds when no
// element text begins or ends with bytes 0 to 32 and no attribute value holds a line break;
// a comment cut off by the end of the input, an element whose name begins with a byte that ends
// names (the byte after "<" always starts the name), and a node that is not written (a nameless
// empty one, or one holding the comment line's text) inside an element, which then reads back
// without children, and an attribute name ending in a "/" that pairs with the "=" after it (a
// "/" in a tag joins the byte after it to the word), are not promised either.
#include "XmlDocument.h"
#include "XmlParser.h"

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool HasBlankEnds(std::string_view text)
{
    return !text.empty() && (static_cast<unsigned char>(text.front()) <= ' ' || static_cast<unsigned char>(text.back()) <= ' ');
}

// Reading a comment takes a "-" with the two bytes after it; a comment whose last "-" found no
// two bytes before the input ended does not read back as it stands.
bool CommentReadsBack(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size())
        i += text[i] == '-' ? 3 : 1;
    return i == text.size();
}

bool NameReadsBack(std::string_view name)
{
    return name.empty() || std::string_view("\0\t\n\r >/", 7).find(name.front()) == std::string_view::npos;
}

bool AttributeNameReadsBack(std::string_view name)
{
    std::size_t i = 0;
    while (i < name.size())
        i += name[i] == '/' ? 2 : 1;
    return i == name.size();
}

bool IsWritten(const TxmlNode &node)
{
    const bool empty = node.Name().empty() && node.Attributes().empty() && node.Text().empty() && node.ChildCount() == 0;
    return !empty && node.Text() != " created by Corvel XML package ";
}

bool TreeKeepsThePromise(const TxmlNode &root)
{
    std::vector<std::pair<const TxmlNode *, bool>> pending;
    for (std::size_t i = 0; i < root.ChildCount(); ++i)
        pending.emplace_back(&root.Child(i), true);
    while (!pending.empty()) {
        const auto [node, topLevel] = pending.back();
        pending.pop_back();
        if (node->IsComment() ? !CommentReadsBack(node->Text()) : HasBlankEnds(node->Text()) || !NameReadsBack(node->Name()))
            return false;
        if (!topLevel && !IsWritten(*node))
            return false;
        for (const std::string &entry : node->Attributes()) {
            if (!AttributeNameReadsBack(EntryName(entry)))
                return false;
        }
        for (std::size_t i = 0; i < node->ChildCount(); ++i)
            pending.emplace_back(&node->Child(i), false);
    }
    return true;
}

// A character reference that decodes to CR or LF may put a line break into a value.
bool MayHoldLineBreakReference(std::string_view input)
{
    for (std::size_t at = input.find("&#"); at != std::string_view::npos; at = input.find("&#", at + 1)) {
        const std::size_t semicolon = input.find(';', at);
        const std::string decoded = UnescapeXml(input.substr(at, semicolon == std::string_view::npos ? semicolon : semicolon - at + 1));
        if (!decoded.empty() && (decoded[0] == '\n' || decoded[0] == '\r'))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::unique_ptr<TxmlNode> first = ParseXml(input);
    const std::string written = XmlText(*first);
    const std::string writtenAgain = XmlText(*ParseXml(written));
    if (TreeKeepsThePromise(*first) && !MayHoldLineBreakReference(input) && writtenAgain != written) {
        std::fprintf(stderr, "round trip differs\n--- first\n");
        std::fwrite(written.data(), 1, written.size(), stderr);
        std::fprintf(stderr, "\n--- second\n");
        std::fwrite(writtenAgain.data(), 1, writtenAgain.size(), stderr);
        std::abort();
    }
    return 0;
}
