#pragma once

// One element or comment of an XML tree held in memory. A node owns its children; destroying a
// node destroys its whole subtree, without recursion, so a tree of any depth can be released.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TxmlNode {
public:
    TxmlNode() = default;
    explicit TxmlNode(std::string name) : name(std::move(name)) {}
    ~TxmlNode();
    TxmlNode(const TxmlNode &) = delete;
    TxmlNode &operator=(const TxmlNode &) = delete;

    // Element text, already unescaped; for a comment, the comment's text.
    const std::string &Text() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    // Empty for a comment.
    const std::string &Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    bool IsComment() const { return comment; }
    void SetComment(bool value) { comment = value; }

    // Attribute entries "name=value" in the order they were first set.
    const std::vector<std::string> &Attributes() const { return attributes; }
    std::vector<std::string> &Attributes() { return attributes; }

    // None for a root.
    TxmlNode *Parent() const { return parent; }
    std::size_t ChildCount() const { return children.size(); }
    TxmlNode &Child(std::size_t index) const { return *children[index]; }
    // The child's position, or -1 when child is not one of this node's children.
    int IndexOf(const TxmlNode &child) const;

    // Takes child into the list at index (0 to the count) and answers it.
    TxmlNode &InsertChild(std::size_t index, std::unique_ptr<TxmlNode> child);
    TxmlNode &AppendChild(std::unique_ptr<TxmlNode> child) { return InsertChild(children.size(), std::move(child)); }
    // Takes the child at index out of the list; it has no parent afterwards.
    std::unique_ptr<TxmlNode> TakeChild(std::size_t index);
    void ClearChildren();
    void ExchangeChildren(std::size_t a, std::size_t b);
    void SortChildren(const std::function<bool(const TxmlNode &, const TxmlNode &)> &less);

private:
    std::string text;
    std::string name;
    bool comment = false;
    TxmlNode *parent = nullptr;
    std::vector<std::unique_ptr<TxmlNode>> children;
    std::vector<std::string> attributes;
};

// An attribute entry's name is the part before its first "=", its value the part after it. An
// entry without "=" (a bare word read from a foreign file) is all name with an empty value, and
// is written so: a bare word b becomes b="".
std::string_view EntryName(std::string_view entry);
std::string_view EntryValue(std::string_view entry);

// Attribute names (and the names of set and choice lists) compare ignoring case, Unicode-aware,
// over their UTF-8 text; plain ASCII takes a fast path with the same answer.
bool SameTextLocale(std::string_view a, std::string_view b);
// A key that is equal for exactly the texts SameTextLocale holds equal: the simple case folding
// of every character.
std::string FoldTextLocale(std::string_view text);
// Position of the first entry with that name, or -1.
int FindAttribute(const TxmlNode &node, std::string_view name);
