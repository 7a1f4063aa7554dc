#include "XmlParser.h"

#include "TextFunctions.h"
#include "XmlDocument.h"

#include <algorithm>

namespace {

// The bytes that end a name and separate the words of a tag. "/" is one of them, so that the
// name in "<b/>" is b and the tag ends as an empty element.
bool IsSeparator(char c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '>' || c == '\0' || c == '/';
}

bool IsLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

// The entries of a tag are taken as the lines of their text, so a value that unescaped to a line
// break is cut there.
void CutEntriesAtLineBreaks(std::vector<std::string> &entries)
{
    const auto hasBreak = [](const std::string &entry) { return std::any_of(entry.begin(), entry.end(), IsLineBreak); };
    if (std::none_of(entries.begin(), entries.end(), hasBreak))
        return;
    std::string text;
    for (const std::string &entry : entries)
        text.append(entry).append("\r\n");
    entries = SplitLines(text);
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
        const size_t end = std::min(input.find_first_of("</>", position), input.size());
        run.Write(input.substr(position, end - position));
        position = end;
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
        droppedEntries.clear();
        ReadAttributeText(droppedEntries);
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
    ReadAttributeText(child.Attributes());
    CutEntriesAtLineBreaks(child.Attributes());
    current = &child;
    return !child.Name().empty();
}

// Closes the nearest open element of that name and everything opened inside it; with none open,
// the root becomes current.
bool TxmlParser::ApplyEndTag()
{
    const std::string name = ReadName();
    droppedEntries.clear();
    ReadAttributeText(droppedEntries);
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
    for (;;) {
        Next();
        if (AtEnd())
            break;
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
            continue;
        }
        if (name == "?" || name == "!")
            break;
        name += c;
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
            entries.push_back(word + '=' + ReadQuotedValue());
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
        } else if (broken) {
            writeBareWord();
            word.assign(1, c);
            broken = false;
        } else {
            word += c;
        }
        Next();
    }
}

// The bytes after an opening quotation mark up to the closing one, which is consumed.
std::string TxmlParser::ReadQuotedValue()
{
    Next();
    const size_t close = std::min(input.find('"', position), input.size());
    const std::string_view raw = input.substr(position, close - position);
    position = close;
    Next();
    if (std::none_of(raw.begin(), raw.end(), IsLineBreak))
        return UnescapeXml(raw);
    std::string flat(raw);
    std::replace_if(flat.begin(), flat.end(), IsLineBreak, ' ');
    return UnescapeXml(flat);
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
