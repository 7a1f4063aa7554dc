/*
 * Implements the tree operations behind the node handles. They cover child lookup by name ignoring
 * ASCII case, lookup by attribute value ignoring case and "&", and index-checked insertion and
 * deletion that raise EListError. They also move nodes, build paths, sort children, and merge and
 * assign subtrees. Copying, descendant search, merging and assignment keep an explicit vector of
 * open nodes instead of recursing, so tree depth is bounded by memory, not the call stack. Merging
 * and assignment pair each source child with a target counterpart chosen by FindMergeMatch or
 * AssignNode.
 */
#include "XmlTree.h"

#include "TextFunctions.h"
#include "XmlDocument.h"

#include <QString>

#include <vector>

namespace {

bool SameName(std::string_view a, std::string_view b)
{
    return SameTextAscii(a, b);
}

// Keys and values compare ignoring the case of A to Z once every "&" is removed from both.
bool SameKey(std::string_view a, std::string_view b)
{
    // E.g. "&Open" and "open" are the same key.
    return SameTextAscii(ReplaceAll(a, "&", ""), ReplaceAll(b, "&", ""));
}

// index when it lies in 0 to count - 1; raises EListError otherwise.
std::size_t CheckedIndex(int index, std::size_t count)
{
    // InsertChild passes count + 1, so there index == count is allowed and appends.
    if (index < 0 || static_cast<std::size_t>(index) >= count)
        throw EListError(index);
    return static_cast<std::size_t>(index);
}

std::unique_ptr<TxmlNode> CopyOfNode(const TxmlNode &source)
{
    // Copies name, text, comment flag and attributes but no children; CopyTree adds those.
    auto copy = std::make_unique<TxmlNode>(source.Name());
    copy->SetText(source.Text());
    copy->SetComment(source.IsComment());
    copy->Attributes() = source.Attributes();
    return copy;
}

// A deep copy, made without recursion.
std::unique_ptr<TxmlNode> CopyTree(const TxmlNode &source)
{
    std::unique_ptr<TxmlNode> root = CopyOfNode(source);
    // Each pair is a source node and its copy whose children are still to be made; children are
    // appended in order, so the copy keeps the source's order although pairs are taken last in,
    // first out.
    std::vector<std::pair<const TxmlNode *, TxmlNode *>> pending{{&source, root.get()}};
    while (!pending.empty()) {
        const auto [from, to] = pending.back();
        pending.pop_back();
        for (std::size_t i = 0; i < from->ChildCount(); ++i)
            pending.emplace_back(&from->Child(i), &to->AppendChild(CopyOfNode(from->Child(i))));
    }
    return root;
}

TxmlNode *FindMergeMatch(const TxmlNode &node, const TxmlNode &candidate, std::string_view keyAttr)
{
    const auto matches = [&](const TxmlNode &child) {
        if (!SameKey(child.Name(), candidate.Name()))
            return false;
        // With a key attribute only name and key value decide; e.g. keyAttr Name pairs <Item
        // Name="A" x="1"> with <item Name="a"> whatever their other attributes.
        if (!keyAttr.empty())
            return SameKey(GetAttr(child, keyAttr), GetAttr(candidate, keyAttr));
        // Without one, both must have the same number of entries and every attribute of the
        // candidate must have an equal value on the child.
        if (child.Attributes().size() != candidate.Attributes().size())
            return false;
        for (const std::string &entry : candidate.Attributes()) {
            const std::string_view name = EntryName(entry);
            if (!SameKey(GetAttr(child, name), GetAttr(candidate, name)))
                return false;
        }
        return true;
    };
    // The first matching child in order wins.
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        if (matches(node.Child(i)))
            return &node.Child(i);
    }
    return nullptr;
}

// Assigns source into parent and answers its counterpart.
TxmlNode &AssignNode(const TxmlNode &source, TxmlNode &parent)
{
    // The counterpart is the first child of the same element name whose Name attribute equals the
    // source's, so two source nodes with equal name and Name value land on one counterpart, the
    // later overwriting.
    TxmlNode *counterpart = FindChildByAttr(parent, source.Name(), "Name", GetAttr(source, "Name"));
    if (!counterpart)
        counterpart = &AddNamedChild(parent, source.Name());
    // Attributes, text and comment flag are overwritten; the counterpart's existing children stay.
    counterpart->Attributes() = source.Attributes();
    counterpart->SetText(source.Text());
    counterpart->SetComment(source.IsComment());
    return *counterpart;
}

int CompareByAttribute(const TxmlNode &a, const TxmlNode &b, std::string_view attrName)
{
    const std::string valueA = GetAttr(a, attrName);
    const std::string valueB = GetAttr(b, attrName);
    // With both values empty, the whole attribute lists are compared as text, so nodes lacking the
    // attribute still get an order.
    if (valueA.empty() && valueB.empty()) {
        const auto listText = [](const TxmlNode &node) {
            std::string text;
            for (const std::string &entry : node.Attributes())
                text.append(entry).append("\r\n");
            return text;
        };
        return CompareTextAscii(listText(a), listText(b));
    }
    // Values that do not parse count as 0, and equal numbers fall back to text; e.g. "9" sorts
    // before "10", while "abc" and "0" both give 0 and are ordered by text.
    const std::int32_t numberA = ParseDecimalText(valueA).value_or(0);
    const std::int32_t numberB = ParseDecimalText(valueB).value_or(0);
    if (numberA != numberB)
        return numberA < numberB ? -1 : 1;
    return CompareTextAscii(valueA, valueB);
}

} // namespace

EListError::EListError(int index) : std::out_of_range("List index out of bounds (" + std::to_string(index) + ")") {}

int ChildCount(const TxmlNode &node)
{
    return static_cast<int>(node.ChildCount());
}

TxmlNode *GetChild(const TxmlNode &node, int index)
{
    if (index < 0)
        throw EListError(index);
    // An index past the end gives nullptr rather than raising; only a negative one raises.
    return static_cast<std::size_t>(index) < node.ChildCount() ? &node.Child(static_cast<std::size_t>(index)) : nullptr;
}

TxmlNode *FindChild(TxmlNode &node, std::string_view name)
{
    // An empty name gives the node itself, not a child.
    if (name.empty())
        return &node;
    int index = -1;
    return FindNextChild(node, name, index);
}

TxmlNode *FindNextChild(const TxmlNode &node, std::string_view name, int &index)
{
    // The search starts after index; any negative index starts at the first child.
    for (std::size_t i = static_cast<std::size_t>(std::max(index + 1, 0)); i < node.ChildCount(); ++i) {
        if (SameName(node.Child(i).Name(), name)) {
            // index is left at the match so the next call continues after it; with no match it
            // keeps its value.
            index = static_cast<int>(i);
            return &node.Child(i);
        }
    }
    return nullptr;
}

TxmlNode &AddChild(TxmlNode &node)
{
    return node.AppendChild(std::make_unique<TxmlNode>());
}

TxmlNode &AddNamedChild(TxmlNode &node, std::string name)
{
    return node.AppendChild(std::make_unique<TxmlNode>(std::move(name)));
}

TxmlNode &InsertChild(TxmlNode &node, int index)
{
    // index may run from 0 to ChildCount(), the last value appending.
    return node.InsertChild(CheckedIndex(index, node.ChildCount() + 1), std::make_unique<TxmlNode>());
}

void DeleteChild(TxmlNode &node, int index)
{
    node.TakeChild(CheckedIndex(index, node.ChildCount()));
}

void DeleteChildByName(TxmlNode &node, std::string_view name)
{
    int index = -1;
    // Only the first child of that name is removed; no match does nothing.
    if (FindNextChild(node, name, index))
        node.TakeChild(static_cast<std::size_t>(index));
}

void RemoveChild(TxmlNode &node, const TxmlNode &child)
{
    const int index = node.IndexOf(child);
    // A node that is not a child of node is ignored.
    if (index >= 0)
        node.TakeChild(static_cast<std::size_t>(index));
}

void FreeNode(TxmlNode &node)
{
    // A root has no parent and stays as it is.
    if (TxmlNode *parent = node.Parent())
        RemoveChild(*parent, node);
}

void MoveNode(TxmlNode &node, TxmlNode &newParent)
{
    TxmlNode *oldParent = node.Parent();
    // Checked first, so a node already under newParent keeps its position instead of moving to the
    // end.
    if (oldParent == &newParent)
        return;
    if (!oldParent)
        throw std::invalid_argument("A root node cannot be moved");
    // IsWithin counts newParent itself, so moving a node under itself also raises.
    if (IsWithin(newParent, node))
        throw std::invalid_argument("A node cannot be moved below itself");
    // Taken out and appended, so the node ends as the last child of newParent.
    newParent.AppendChild(oldParent->TakeChild(static_cast<std::size_t>(oldParent->IndexOf(node))));
}

void ClearChildren(TxmlNode &node)
{
    node.ClearChildren();
}

bool IsWithin(const TxmlNode &node, const TxmlNode &ancestor)
{
    // node itself counts, so IsWithin(n, n) is true.
    for (const TxmlNode *n = &node; n; n = n->Parent()) {
        if (n == &ancestor)
            return true;
    }
    return false;
}

std::string NodePath(const TxmlNode &node)
{
    std::vector<std::string_view> names;
    // Names are collected leaf first and written root first; e.g. Root, Settings, Window give
    // "Root\Settings\Window".
    for (const TxmlNode *n = &node; n; n = n->Parent())
        names.push_back(n->Name());
    std::string path;
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if (name != names.rbegin())
            path += '\\';
        path += *name;
    }
    return path;
}

TxmlNode *FindOrCreatePath(TxmlNode &node, std::string_view path)
{
    const TCharSet delimiters = CharSet("\\");
    TxmlNode *current = nullptr;
    const int count = WordCount(path, delimiters);
    // Each word is looked up under the node found for the word before, e.g. "A\B" finds or adds A
    // under node, then B under A; with no words the result stays nullptr.
    for (int i = 1; i <= count; ++i) {
        TxmlNode &parent = current ? *current : node;
        const std::string name = ExtractWord(path, i, delimiters);
        current = FindChild(parent, name);
        if (!current)
            current = &AddNamedChild(parent, name);
    }
    return current;
}

TxmlNode *FindChildByAttr(const TxmlNode &node, std::string_view elementName, std::string_view attrName,
                          std::string_view value)
{
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        TxmlNode &child = node.Child(i);
        // An empty elementName matches any name; the value comparison ignores case and "&".
        if ((elementName.empty() || SameName(child.Name(), elementName)) && SameKey(GetAttr(child, attrName), value))
            return &child;
    }
    return nullptr;
}

TxmlNode *FindChildByValues(const TxmlNode &node, std::string_view name, std::string_view valuesText)
{
    // Each line is one name and value requirement, split by EntryName and EntryValue; with no
    // lines, the first child of that name is returned.
    const std::vector<std::string> lines = SplitLines(valuesText);
    const auto carriesAll = [&](const TxmlNode &child) {
        return std::all_of(lines.begin(), lines.end(), [&](const std::string &line) {
            return SameKey(GetAttr(child, EntryName(line)), EntryValue(line));
        });
    };
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        TxmlNode &child = node.Child(i);
        if (SameName(child.Name(), name) && carriesAll(child))
            return &child;
    }
    return nullptr;
}

TxmlNode *FindDescendantByAttr(const TxmlNode &node, std::string_view elementName, std::string_view attrName,
                               std::string_view value)
{
    // Each node's children are searched when it is reached; then its children are entered in turn.
    if (TxmlNode *found = FindChildByAttr(node, elementName, attrName, value))
        return found;
    // Each entry holds a node and the next of its children to enter, so the walk is depth first: a
    // match anywhere below the first child is found before one among the second child's children.
    std::vector<std::pair<const TxmlNode *, std::size_t>> open{{&node, 0}};
    while (!open.empty()) {
        auto &[parent, next] = open.back();
        if (next == parent->ChildCount()) {
            open.pop_back();
            continue;
        }
        const TxmlNode &child = parent->Child(next++);
        if (TxmlNode *found = FindChildByAttr(child, elementName, attrName, value))
            return found;
        open.emplace_back(&child, 0);
    }
    return nullptr;
}

void SortChildren(TxmlNode &node, std::string_view attrName, bool descending)
{
    if (attrName.empty()) {
        // Without an attribute the order is by name, and descending is ignored.
        node.SortChildren([](const TxmlNode &a, const TxmlNode &b) { return CompareTextAscii(a.Name(), b.Name()) < 0; });
        return;
    }
    node.SortChildren([&](const TxmlNode &a, const TxmlNode &b) {
        const int order = CompareByAttribute(a, b, attrName);
        // Equal values answer false in both directions, as a strict ordering needs.
        return descending ? order > 0 : order < 0;
    });
}

void MergeTree(TxmlNode &node, TxmlNode &source, std::string_view keyAttr)
{
    struct TMerge {
        TxmlNode *target;
        TxmlNode *source;
        std::size_t next;
    };
    // Each entry pairs a target node with a source node and the next source child to handle.
    std::vector<TMerge> open{{&node, &source, 0}};
    while (!open.empty()) {
        TMerge &merge = open.back();
        if (merge.next == merge.source->ChildCount()) {
            open.pop_back();
            continue;
        }
        TxmlNode &child = merge.source->Child(merge.next);
        // A matched child is descended into with its counterpart, whose own attributes and text
        // are kept; an unmatched one is moved under the target with its whole subtree.
        if (TxmlNode *match = FindMergeMatch(*merge.target, child, keyAttr)) {
            ++merge.next;
            open.push_back({match, &child, 0});
        } else {
            // next is not advanced: the move takes the child out of source, so the same index now
            // holds the following child, and source loses its unmatched nodes as the walk goes.
            MoveNode(child, *merge.target);
        }
    }
}

void MergeXmlFile(TxmlNode &node, const QString &fileName, std::string_view keyAttr)
{
    // The loaded tree is owned here and freed on return; only the nodes moved out of it remain,
    // now in node's tree.
    const std::unique_ptr<TxmlNode> file = LoadXmlFile(fileName);
    MergeTree(node, *file, keyAttr);
}

void AssignTree(TxmlNode &node, const TxmlNode &source, bool sourceItself)
{
    // Assigning changes node's subtree; when that overlaps source, a copy of source is read.
    std::unique_ptr<TxmlNode> copy;
    // Assigning writes into node's subtree while reading source's, so when either contains the
    // other the walk reads a copy taken beforehand.
    if (IsWithin(node, source) || IsWithin(source, node))
        copy = CopyTree(source);
    const TxmlNode &from = copy ? *copy : source;

    struct TAssign {
        const TxmlNode *source;
        TxmlNode *target;
        std::size_t next;
    };
    // With sourceItself, source gets its own counterpart under node and the walk starts there;
    // otherwise source's children are assigned straight into node.
    std::vector<TAssign> open{{&from, sourceItself ? &AssignNode(from, node) : &node, 0}};
    while (!open.empty()) {
        TAssign &assign = open.back();
        if (assign.next == assign.source->ChildCount()) {
            open.pop_back();
            continue;
        }
        const TxmlNode &child = assign.source->Child(assign.next++);
        // Target children without a counterpart in source are kept; nothing is deleted.
        TxmlNode &counterpart = AssignNode(child, *assign.target);
        open.push_back({&child, &counterpart, 0});
    }
}
