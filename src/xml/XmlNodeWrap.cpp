/*
 * Implements the node and attribute-list handles by forwarding each call to the tree functions on
 * the wrapped TxmlNode. Every method converts QString arguments with TreeText and tree text
 * results with InterfaceText. Each body runs inside TxSafeCall, which produces the TxResult, so
 * the EListError and std::invalid_argument raised in a body never leave these noexcept methods
 * directly. Nodes handed back are wrapped afresh by WrapNode, so two calls can return distinct
 * handles on one node. Handles taken as arguments are opened with NodeOf through their
 * IXMLNodeAccess side.
 */
#include "XmlNodeWrap.h"

#include "TextFunctions.h"
#include "XmlDocument.h"
#include "XmlInterfaceText.h"

namespace {

// The node's position in its parent's child list; raises the list error when it has no parent.
int PositionInParent(const TxmlNode &node)
{
    // IndexOf gives a negative value for a node absent from the list, and with no parent the index
    // is taken as -1, so both cases reach the same EListError.
    const int index = node.Parent() ? node.Parent()->IndexOf(node) : -1;
    if (index < 0)
        throw EListError(index);
    return index;
}

} // namespace

TNodeWrapPtr WrapNode(TxmlNode *node)
{
    // Each call makes a new TXMLNodeWrap, so a handle's cached attribute list is not shared with
    // other handles on the same node; a null node gives an empty handle.
    return node ? TNodeWrapPtr(TxMake<TXMLNodeWrap>(*node)) : TNodeWrapPtr();
}

TxmlNode *NodeOrNone(const TNodeWrapPtr &handle)
{
    if (!handle)
        return nullptr;
    // An empty handle has already given nullptr; a non-empty handle not backed by IXMLNodeAccess
    // cannot be opened and raises.
    const TxInterfacePtr<IXMLNodeAccess> access = handle.Query<IXMLNodeAccess>();
    if (!access)
        throw std::invalid_argument("The handle gives no access to its node");
    return access->GetNode();
}

TxmlNode &NodeOf(const TNodeWrapPtr &handle)
{
    // Every method that takes a handle argument opens it here, so an empty handle raises
    // invalid_argument instead of being dereferenced.
    TxmlNode *node = NodeOrNone(handle);
    if (!node)
        throw std::invalid_argument("A node handle is needed here");
    return *node;
}

TxResult<QString> TXMLNodeWrap::DoNodePath() noexcept
{
    // NodePath names every node from the tree's root down to this one, joined by backslashes.
    return TxSafeCall([&] { return InterfaceText(::NodePath(*node)); });
}

TxResult<TNodeWrapPtr> TXMLNodeWrap::DoGetChild(int index) noexcept
{
    // A negative index raises EListError, while an index past the last child gives an empty
    // handle.
    return TxSafeCall([&] { return WrapNode(::GetChild(*node, index)); });
}

TxResult<TNodeWrapPtr> TXMLNodeWrap::DoFindOrCreatePath(const QString &path) noexcept
{
    // Each backslash-separated word is found or appended under the node for the word before it; a
    // path with no words gives an empty handle.
    return TxSafeCall([&] { return WrapNode(::FindOrCreatePath(*node, TreeText(path))); });
}

TxResult<QString> TXMLNodeWrap::DoGetName() noexcept
{
    return TxSafeCall([&] { return InterfaceText(node->Name()); });
}

TxResult<> TXMLNodeWrap::DoSetName(const QString &name) noexcept
{
    return TxSafeCall([&] { node->SetName(TreeText(name)); });
}

TxResult<QString> TXMLNodeWrap::DoGetAttr(const QString &name) noexcept
{
    return TxSafeCall([&] { return InterfaceText(::GetAttr(*node, TreeText(name))); });
}

TxResult<> TXMLNodeWrap::DoSetAttr(const QString &name, const QString &value) noexcept
{
    return TxSafeCall([&] { ::SetAttr(*node, TreeText(name), TreeText(value)); });
}

TxResult<bool> TXMLNodeWrap::DoGetBoolAttr(const QString &name) noexcept
{
    return TxSafeCall([&] {
        // Only the texts "1" and "True", as TextInList matches them, read as true; any other value
        // gives false. The array is static, so it is built once.
        static const std::string trueTexts[] = {"1", "True"};
        return TextInList(::GetAttr(*node, TreeText(name)), trueTexts);
    });
}

TxResult<> TXMLNodeWrap::DoSetBoolAttr(const QString &name, bool value) noexcept
{
    // Writes "True" or "False", which DoGetBoolAttr reads back as true and false.
    return TxSafeCall([&] { ::SetAttr(*node, TreeText(name), value ? "True" : "False"); });
}

TxResult<int> TXMLNodeWrap::DoGetIntAttr(const QString &name) noexcept
{
    // The value from GetIntAttr is converted to int for the interface.
    return TxSafeCall([&] { return static_cast<int>(::GetIntAttr(*node, TreeText(name))); });
}

TxResult<> TXMLNodeWrap::DoSetIntAttr(const QString &name, int value) noexcept
{
    // std::to_string writes plain decimal, e.g. -5 as "-5".
    return TxSafeCall([&] { ::SetAttr(*node, TreeText(name), std::to_string(value)); });
}

TxResult<QString> TXMLNodeWrap::DoGetText() noexcept
{
    return TxSafeCall([&] { return InterfaceText(node->Text()); });
}

TxResult<> TXMLNodeWrap::DoSetText(const QString &text) noexcept
{
    return TxSafeCall([&] { node->SetText(TreeText(text)); });
}

TxResult<TAttributeListPtr> TXMLNodeWrap::DoGetAttributes() noexcept
{
    return TxSafeCall([&] {
        // Built on first use and reused, so later calls return the same list object until
        // DoSetNode clears it.
        if (!attributes)
            attributes = TxMake<TAttributeList>(*node);
        return attributes;
    });
}

TxResult<TNodeWrapPtr> TXMLNodeWrap::DoGetParent() noexcept
{
    return TxSafeCall([&] { return WrapNode(node->Parent()); });
}

TxResult<> TXMLNodeWrap::DoMoveNode(const TNodeWrapPtr &newParent) noexcept
{
    // The node becomes the last child of newParent; moving it to its current parent does nothing,
    // and a root or a move below itself raises.
    return TxSafeCall([&] { ::MoveNode(*node, NodeOf(newParent)); });
}

TxResult<TDateTime> TXMLNodeWrap::DoGetDateTimeAttr(const QString &name) noexcept
{
    return TxSafeCall([&] { return ::GetDateTimeAttr(*node, TreeText(name)); });
}

TxResult<> TXMLNodeWrap::DoSetDateTimeAttr(const QString &name, TDateTime value) noexcept
{
    return TxSafeCall([&] { ::SetDateTimeAttr(*node, TreeText(name), value); });
}

TxResult<int> TXMLNodeWrap::DoChildCount() noexcept
{
    return TxSafeCall([&] { return ::ChildCount(*node); });
}

TxResult<> TXMLNodeWrap::DoClearChildren() noexcept
{
    return TxSafeCall([&] { ::ClearChildren(*node); });
}

TxResult<TNodeWrapPtr> TXMLNodeWrap::DoInsertChild(int index) noexcept
{
    return TxSafeCall([&] { return WrapNode(&::InsertChild(*node, index)); });
}

TxResult<> TXMLNodeWrap::DoDeleteChild(int index) noexcept
{
    return TxSafeCall([&] { ::DeleteChild(*node, index); });
}

TxResult<> TXMLNodeWrap::DoDeleteChildByName(const QString &name) noexcept
{
    return TxSafeCall([&] { ::DeleteChildByName(*node, TreeText(name)); });
}

TxResult<> TXMLNodeWrap::DoFreeNode() noexcept
{
    // Detaches the node from its parent through RemoveChild; on a root it has no effect.
    return TxSafeCall([&] { ::FreeNode(*node); });
}

TxResult<> TXMLNodeWrap::DoExchangeWith(const TNodeWrapPtr &sibling) noexcept
{
    return TxSafeCall([&] {
        const TxmlNode &other = NodeOf(sibling);
        // Only children of one parent can swap places; different parents raise EListError(-1).
        // Exchanging a node with itself passes two equal positions.
        if (other.Parent() != node->Parent())
            throw EListError(-1);
        node->Parent()->ExchangeChildren(static_cast<std::size_t>(PositionInParent(*node)),
                                         static_cast<std::size_t>(PositionInParent(other)));
    });
}

TxResult<TNodeWrapPtr> TXMLNodeWrap::DoFindChild(const QString &name) noexcept
{
    return TxSafeCall([&] { return WrapNode(::FindChild(*node, TreeText(name))); });
}

TxResult<TNodeWrapPtr> TXMLNodeWrap::DoFindNextChild(const QString &name, int &index) noexcept
{
    // index is read and written: the search starts after it, so -1 starts at the first child, and
    // on a match it holds the match's position for the next call.
    return TxSafeCall([&] { return WrapNode(::FindNextChild(*node, TreeText(name), index)); });
}

TxResult<TNodeWrapPtr> TXMLNodeWrap::DoFindOrAddChildByAttr(const QString &elementName, const QString &attrName,
                                                            const QString &value) noexcept
{
    return TxSafeCall([&] {
        // The first child of that element name whose attrName value matches, ignoring case and
        // "&", is returned; failing that a new child named elementName is appended and returned.
        TxmlNode *found = ::FindChildByAttr(*node, TreeText(elementName), TreeText(attrName), TreeText(value));
        return WrapNode(found ? found : &::AddNamedChild(*node, TreeText(elementName)));
    });
}

TxResult<TNodeWrapPtr> TXMLNodeWrap::DoFindChildByAttr(const QString &elementName, const QString &attrName,
                                                       const QString &value) noexcept
{
    return TxSafeCall([&] {
        // An empty elementName lets children of any name match.
        return WrapNode(::FindChildByAttr(*node, TreeText(elementName), TreeText(attrName), TreeText(value)));
    });
}

TxResult<TNodeWrapPtr> TXMLNodeWrap::DoFindDescendantByAttr(const QString &elementName, const QString &attrName,
                                                            const QString &value) noexcept
{
    return TxSafeCall([&] {
        // Children of this node are searched first, then the children of each descendant, depth
        // first.
        return WrapNode(::FindDescendantByAttr(*node, TreeText(elementName), TreeText(attrName), TreeText(value)));
    });
}

TxResult<> TXMLNodeWrap::DoSortChildren(const QString &attrName, bool descending) noexcept
{
    // An empty attrName sorts by element name ascending and ignores descending.
    return TxSafeCall([&] { ::SortChildren(*node, TreeText(attrName), descending); });
}

TxResult<TxmlSet> TXMLNodeWrap::DoGetSetAttr(const QString &name, const QString &namesText, TxmlSet defaultSet) noexcept
{
    return TxSafeCall([&] { return ::GetSetAttr(*node, TreeText(name), TreeText(namesText), defaultSet); });
}

TxResult<> TXMLNodeWrap::DoSetSetAttr(const QString &name, const QString &namesText, TxmlSet set) noexcept
{
    return TxSafeCall([&] { ::SetSetAttr(*node, TreeText(name), TreeText(namesText), set); });
}

TxResult<int> TXMLNodeWrap::DoGetEnumAttr(const QString &name, const QString &namesText, int defaultIndex) noexcept
{
    return TxSafeCall([&] { return ::GetEnumAttr(*node, TreeText(name), TreeText(namesText), defaultIndex); });
}

TxResult<> TXMLNodeWrap::DoSetEnumAttr(const QString &name, const QString &namesText, int index) noexcept
{
    return TxSafeCall([&] { ::SetEnumAttr(*node, TreeText(name), TreeText(namesText), index); });
}

TxResult<TNodeWrapPtr> TXMLNodeWrap::DoAddChild() noexcept
{
    // The new child is unnamed and goes last.
    return TxSafeCall([&] { return WrapNode(&::AddChild(*node)); });
}

TxResult<TNodeWrapPtr> TXMLNodeWrap::DoAddNamedChild(const QString &name) noexcept
{
    return TxSafeCall([&] { return WrapNode(&::AddNamedChild(*node, TreeText(name))); });
}

TxResult<> TXMLNodeWrap::DoAssignTree(const TNodeWrapPtr &source, bool sourceItself) noexcept
{
    // With sourceItself false, source's children are assigned into this node; with true, source
    // itself is assigned as a child of this node. Matching children are updated in place.
    return TxSafeCall([&] { ::AssignTree(*node, NodeOf(source), sourceItself); });
}

TxResult<> TXMLNodeWrap::DoMergeXmlFile(const QString &fileName, const QString &keyAttr) noexcept
{
    // The file's root children are merged in: nodes matched through keyAttr are descended into,
    // the others are moved under this node.
    return TxSafeCall([&] { ::MergeXmlFile(*node, fileName, TreeText(keyAttr)); });
}

TxResult<> TXMLNodeWrap::DoSaveXmlFile(const QString &fileName) noexcept
{
    return TxSafeCall([&] { ::SaveXmlFile(*node, fileName); });
}

TxResult<TxmlNode *> TXMLNodeWrap::DoGetNode() noexcept
{
    // Gives the raw pointer; the tree, not this handle, owns the node.
    return TxSafeCall([&] { return node; });
}

TxResult<> TXMLNodeWrap::DoSetNode(const TNodeWrapPtr &other) noexcept
{
    return TxSafeCall([&] {
        // NodeOf raises for an empty handle before node is changed, so a failed call leaves the
        // handle as it was.
        node = &NodeOf(other);
        // The kept attribute list belongs to the former node.
        attributes.Reset();
    });
}

const std::string &TAttributeList::Entry(int index) const
{
    // Checked before indexing, so index -1 or the count itself raises EListError rather than
    // reading outside the vector.
    if (index < 0 || static_cast<std::size_t>(index) >= node.Attributes().size())
        throw EListError(index);
    return node.Attributes()[static_cast<std::size_t>(index)];
}

TxResult<> TAttributeList::DoSetText(const QString &text) noexcept
{
    // Replaces every entry with the lines of text, so the old attributes do not survive.
    return TxSafeCall([&] { node.Attributes() = SplitLines(TreeText(text)); });
}

TxResult<QString> TAttributeList::DoGetText() noexcept
{
    return TxSafeCall([&] {
        std::string text;
        // Each entry is followed by "\r\n", e.g. entries a=1 and b=2 give "a=1\r\nb=2\r\n"; no
        // entries give an empty text.
        for (const std::string &entry : node.Attributes())
            text.append(entry).append("\r\n");
        return InterfaceText(text);
    });
}

TxResult<QString> TAttributeList::DoGetValue(const QString &name) noexcept
{
    // The lookup goes through GetAttr by name rather than through an index into the lines.
    return TxSafeCall([&] { return InterfaceText(::GetAttr(node, TreeText(name))); });
}

TxResult<> TAttributeList::DoSetValue(const QString &name, const QString &value) noexcept
{
    return TxSafeCall([&] { ::SetAttr(node, TreeText(name), TreeText(value)); });
}

TxResult<QString> TAttributeList::DoGetLine(int index) noexcept
{
    return TxSafeCall([&] { return InterfaceText(Entry(index)); });
}

TxResult<QString> TAttributeList::DoGetName(int index) noexcept
{
    // The name part that EntryName takes from the entry; an index outside the list raises
    // EListError.
    return TxSafeCall([&] { return InterfaceText(EntryName(Entry(index))); });
}

TxResult<int> TAttributeList::DoCount() noexcept
{
    return TxSafeCall([&] { return static_cast<int>(node.Attributes().size()); });
}
