#include "XmlParser.h"

#include "TextFunctions.h"
#include "XmlDocument.h"

#include <algorithm>
#include <array>

namespace {

// The bytes that end a name and separate the words of a tag. "/" is one of them, so that the
// name in "<b/>" is b and the tag ends as an empty element.
constexpr bool IsSeparator(char c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '>' || c == '\0' || c == '/';
}

// A table of the bytes for which test holds, so that scanning costs one look-up a byte.
template <typename TTest>
constexpr std::array<bool, 256> ByteClass(TTest test)
{
    std::array<bool, 256> members{};
    for (int c = 0; c < 256; ++c)
        members[static_cast<std::size_t>(c)] = test(static_cast<char>(c));
    return members;
}

// Bytes with no meaning of their own in text, inside a name, or inside a word of a tag.
constexpr auto PlainTextBytes = ByteClass([](char c) { return c != '<' && c != '/' && c != '>'; });
constexpr auto PlainNameBytes = ByteClass([](char c) { return !IsSeparator(c) && c != '?' && c != '-'; });
constexpr auto PlainWordBytes = ByteClass([](char c) { return !IsSeparator(c) && c != '=' && c != '"'; });

bool IsLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

// The entries of a tag are taken as the lines of their text, so a value that unescaped to a line
// break is cut there.
std::vector<std::string> CutAtLineBreaks(const std::vector<std::string> &entries)
{
    std::string text;
    for (const std::string &entry : entries)
        text.append(entry).append("\r\n");
    return SplitLines(text);
}

} // namespace

TxmlParser::TxmlParser(std::string_view input, TxmlNode &root) : input(input), root(root), current(&root) {}

void TxmlParser::Read()
{
    root.ClearChildren();
    current = &root;
    position = 0;
    pending.reset();
    while (!AtEnd()) {
        CutRun();
        if (!ApplyRun())
            return;
    }
}

// A run is a tag opening "<" or "</", the end "/>", a lone ">" or the text between them.
void TxmlParser::CutRun()
{
    run.Clear();
    if (pending) {
        run.Append(*pending);
        pending.reset();
    }
    while (!AtEnd()) {
        const char c = Current();
        if (c == '<') {
            if (!run.IsEmpty())
                return;
            run.Append('<');
            Next();
            if (!AtEnd() && Current() == '/')
                run.Append('/');
            else if (!AtEnd())
                pending = Current();
            return;
        }
        if (c == '/') {
            Next();
            if (!AtEnd() && Current() == '>') {
                pending = '/';
                return;
            }
            run.Append('/');
            // A "<" after the "/" opens a tag as it does anywhere in text, so that a text
            // ending in "/" reads back as written.
            if (!AtEnd() && Current() != '<') {
                run.Append(Current());
                Next();
            }
            continue;
        }
        if (c == '>') {
            if (run.Is('/')) {
                run.Append('>');
                Next();
            } else if (run.IsEmpty()) {
                run.Append('>');
            }
            return;
        }
        run.Write(TakeWhile(PlainTextBytes));
    }
}

bool TxmlParser::ApplyRun()
{
    const std::string_view text = run.View();
    if (text == "<")
        return ApplyStartTag();
    if (text == "</")
        return ApplyEndTag();
    if (text == "/>") {
        current = current->Parent() ? current->Parent() : &root;
        return true;
    }
    if (text == ">")
        Next();
    ApplyText();
    return true;
}

bool TxmlParser::ApplyStartTag()
{
    std::string name = ReadName();
    if (name == "?" || name == "!") {
        // A declaration, processing instruction or other "<!" construct: skipped.
        tagEntries.clear();
        ReadAttributeText(tagEntries);
        return true;
    }
    if (name == "!--") {
        auto comment = std::make_unique<TxmlNode>();
        comment->SetComment(true);
        comment->SetText(ReadComment());
        const bool empty = comment->Text().empty();
        current->AppendChild(std::move(comment));
        return !empty;
    }
    TxmlNode &child = current->AppendChild(std::make_unique<TxmlNode>(std::move(name)));
    tagEntries.clear();
    lineBreakInEntry = false;
    ReadAttributeText(tagEntries);
    if (lineBreakInEntry)
        child.Attributes() = CutAtLineBreaks(tagEntries);
    else
        child.Attributes().assign(std::make_move_iterator(tagEntries.begin()), std::make_move_iterator(tagEntries.end()));
    current = &child;
    return !child.Name().empty();
}

// Closes the nearest open element of that name and everything opened inside it; with none open,
// the root becomes current.
bool TxmlParser::ApplyEndTag()
{
    const std::string name = ReadName();
    tagEntries.clear();
    ReadAttributeText(tagEntries);
    TxmlNode *node = current;
    while (node && !SameTextAscii(node->Name(), name))
        node = node->Parent();
    current = node && node->Parent() ? node->Parent() : &root;
    return !name.empty();
}

void TxmlParser::ApplyText()
{
    const std::string_view text = TrimBlanks(run.View());
    if (!text.empty())
        current->SetText(UnescapeXml(text));
}

// The name after "<" or "</"; the byte that ends it stays current, except the last "-" of "!--".
std::string TxmlParser::ReadName()
{
    std::string name;
    if (pending) {
        name += *pending;
        pending.reset();
    }
    Next();
    while (!AtEnd()) {
        const char c = Current();
        if (IsSeparator(c))
            break;
        if (c == '?') {
            if (name.empty())
                name = "?";
            break;
        }
        if (c == '-') {
            name += '-';
            if (name == "!--")
                break;
            Next();
            continue;
        }
        if (name == "?" || name == "!")
            break;
        name += c;
        Next();
        if (name != "!")
            name.append(TakeWhile(PlainNameBytes));
    }
    return name;
}

// The rest of a tag as entries "name=value": quoted values are unescaped, unquoted ones kept as
// they stand, and words without "=" become entries of their own. Ends after ">", or before "/>"
// with "/" left pending.
void TxmlParser::ReadAttributeText(std::vector<std::string> &entries)
{
    std::string word;
    std::string waitingName;
    bool equalsWaiting = false;
    bool broken = false;
    const auto writeBareWord = [&] {
        if (!word.empty() && !equalsWaiting)
            entries.push_back(word);
    };
    while (!AtEnd()) {
        const char c = Current();
        if (c == '"' && equalsWaiting) {
            word += '=';
            AppendQuotedValue(word);
            entries.push_back(std::move(word));
            word.clear();
            equalsWaiting = broken = false;
            continue;
        }
        if (IsSeparator(c)) {
            const bool before = broken;
            broken = true;
            bool tagEnds = false;
            if (c == '/') {
                Next();
                if (AtEnd() || Current() != '>') {
                    if (before) {
                        writeBareWord();
                        word.clear();
                    }
                    word += '/';
                    if (!AtEnd()) {
                        // The one way a line break gets into a word as it stands.
                        lineBreakInEntry = lineBreakInEntry || IsLineBreak(Current());
                        word += Current();
                        Next();
                    }
                    broken = false;
                    continue;
                }
                pending = '/';
                tagEnds = true;
            } else {
                tagEnds = c == '>';
                Next();
            }
            if (!before && equalsWaiting) {
                entries.push_back(waitingName + '=' + word);
                word.clear();
                equalsWaiting = false;
            }
            if (tagEnds) {
                writeBareWord();
                return;
            }
            continue;
        }
        if (c == '=' && !equalsWaiting) {
            waitingName = word;
            equalsWaiting = true;
            broken = true;
            Next();
            continue;
        }
        if (broken) {
            writeBareWord();
            word.clear();
            broken = false;
        }
        // This byte and the plain bytes after it join the word.
        word += c;
        Next();
        word.append(TakeWhile(PlainWordBytes));
    }
}

// Appends the bytes after an opening quotation mark up to the closing one, which is consumed,
// unescaped. Line breaks among the bytes become spaces first; one made by a reference stays.
void TxmlParser::AppendQuotedValue(std::string &entry)
{
    Next();
    const size_t close = std::min(input.find('"', position), input.size());
    std::string_view raw = input.substr(position, close - position);
    position = close;
    Next();
    std::string flat;
    if (std::any_of(raw.begin(), raw.end(), IsLineBreak)) {
        flat.assign(raw);
        std::replace_if(flat.begin(), flat.end(), IsLineBreak, ' ');
        raw = flat;
    }
    const size_t valueStart = entry.size();
    AppendUnescapedXml(entry, raw);
    const auto value = entry.begin() + static_cast<std::ptrdiff_t>(valueStart);
    if (raw.find('&') != std::string_view::npos && std::any_of(value, entry.end(), IsLineBreak))
        lineBreakInEntry = true;
}

// The text after "<!--" up to "-->"; the byte after the ">" becomes current.
std::string TxmlParser::ReadComment()
{
    std::string text;
    Next();
    while (!AtEnd()) {
        const size_t dash = std::min(input.find('-', position), input.size());
        text.append(input.substr(position, dash - position));
        position = dash;
        if (AtEnd())
            break;
        const std::string_view following = input.substr(position + 1, 2);
        position = std::min(position + 3, input.size());
        if (following == "->")
            break;
        text.append(1, '-').append(following);
    }
    return text;
}

std::unique_ptr<TxmlNode> ParseXml(std::string_view input)
{
    auto root = std::make_unique<TxmlNode>("Root");
    TxmlParser(input, *root).Read();
    return root;
}
