/*
 * Declares the two handle classes and the helpers that convert between handles and tree nodes.
 * TXMLNodeWrap holds a pointer to its node and exposes the tree operations through IXMLNodeWrap.
 * Through IXMLNodeAccess it lets NodeOrNone read that pointer back from a handle passed in as an
 * argument. TAttributeList is bound to one node for life and reads and writes that node's
 * attribute vector directly, so edits made through it and through the node handle show in each
 * other.
 */
#pragma once

// The handles the settings store hands out: TXMLNodeWrap on one node of its tree and
// TAttributeList on one node's attribute list. Handles do not own their nodes; the tree does.

#include "XmlInterfaces.h"

// Both interfaces sit on one object, so any handle this class returns can later be passed back and
// opened by NodeOf.
class TXMLNodeWrap final : public TxImplements<IXMLNodeWrap, IXMLNodeAccess> {
public:
    // Stores only the address; the node must outlive the handle and every call made on it.
    explicit TXMLNodeWrap(TxmlNode &node) : node(&node) {}

private:
    TxResult<QString> DoNodePath() noexcept override;
    TxResult<TNodeWrapPtr> DoGetChild(int index) noexcept override;
    TxResult<TNodeWrapPtr> DoFindOrCreatePath(const QString &path) noexcept override;
    TxResult<QString> DoGetName() noexcept override;
    TxResult<> DoSetName(const QString &name) noexcept override;
    TxResult<QString> DoGetAttr(const QString &name) noexcept override;
    TxResult<> DoSetAttr(const QString &name, const QString &value) noexcept override;
    TxResult<bool> DoGetBoolAttr(const QString &name) noexcept override;
    TxResult<> DoSetBoolAttr(const QString &name, bool value) noexcept override;
    TxResult<int> DoGetIntAttr(const QString &name) noexcept override;
    TxResult<> DoSetIntAttr(const QString &name, int value) noexcept override;
    TxResult<QString> DoGetText() noexcept override;
    TxResult<> DoSetText(const QString &text) noexcept override;
    TxResult<TAttributeListPtr> DoGetAttributes() noexcept override;
    TxResult<TNodeWrapPtr> DoGetParent() noexcept override;
    TxResult<> DoMoveNode(const TNodeWrapPtr &newParent) noexcept override;
    TxResult<TDateTime> DoGetDateTimeAttr(const QString &name) noexcept override;
    TxResult<> DoSetDateTimeAttr(const QString &name, TDateTime value) noexcept override;
    TxResult<int> DoChildCount() noexcept override;
    TxResult<> DoClearChildren() noexcept override;
    TxResult<TNodeWrapPtr> DoInsertChild(int index) noexcept override;
    TxResult<> DoDeleteChild(int index) noexcept override;
    TxResult<> DoDeleteChildByName(const QString &name) noexcept override;
    TxResult<> DoFreeNode() noexcept override;
    TxResult<> DoExchangeWith(const TNodeWrapPtr &sibling) noexcept override;
    TxResult<TNodeWrapPtr> DoFindChild(const QString &name) noexcept override;
    TxResult<TNodeWrapPtr> DoFindNextChild(const QString &name, int &index) noexcept override;
    TxResult<TNodeWrapPtr> DoFindOrAddChildByAttr(const QString &elementName, const QString &attrName,
                                                  const QString &value) noexcept override;
    TxResult<TNodeWrapPtr> DoFindChildByAttr(const QString &elementName, const QString &attrName,
                                             const QString &value) noexcept override;
    TxResult<TNodeWrapPtr> DoFindDescendantByAttr(const QString &elementName, const QString &attrName,
                                                  const QString &value) noexcept override;
    TxResult<> DoSortChildren(const QString &attrName, bool descending) noexcept override;
    TxResult<TxmlSet> DoGetSetAttr(const QString &name, const QString &namesText, TxmlSet defaultSet) noexcept override;
    TxResult<> DoSetSetAttr(const QString &name, const QString &namesText, TxmlSet set) noexcept override;
    TxResult<int> DoGetEnumAttr(const QString &name, const QString &namesText, int defaultIndex) noexcept override;
    TxResult<> DoSetEnumAttr(const QString &name, const QString &namesText, int index) noexcept override;
    TxResult<TNodeWrapPtr> DoAddChild() noexcept override;
    TxResult<TNodeWrapPtr> DoAddNamedChild(const QString &name) noexcept override;
    TxResult<> DoAssignTree(const TNodeWrapPtr &source, bool sourceItself) noexcept override;
    TxResult<> DoMergeXmlFile(const QString &fileName, const QString &keyAttr) noexcept override;
    TxResult<> DoSaveXmlFile(const QString &fileName) noexcept override;

    // The access side: DoGetNode returns the wrapped pointer, and DoSetNode points this handle at
    // another handle's node.
    TxResult<TxmlNode *> DoGetNode() noexcept override;
    TxResult<> DoSetNode(const TNodeWrapPtr &other) noexcept override;

    // Not null as constructed; it changes only in DoSetNode.
    TxmlNode *node;
    // Made on first request and kept, so one handle always gives the same list.
    TAttributeListPtr attributes;
};

// Each element is one attribute entry of the node; DoGetText and DoSetText treat the whole list as
// lines joined by "\r\n".
class TAttributeList final : public TxImplements<IAttributeList> {
public:
    explicit TAttributeList(TxmlNode &node) : node(node) {}

private:
    TxResult<> DoSetText(const QString &text) noexcept override;
    TxResult<QString> DoGetText() noexcept override;
    TxResult<QString> DoGetValue(const QString &name) noexcept override;
    TxResult<> DoSetValue(const QString &name, const QString &value) noexcept override;
    TxResult<QString> DoGetLine(int index) noexcept override;
    TxResult<QString> DoGetName(int index) noexcept override;
    TxResult<int> DoCount() noexcept override;

    // The entry at index; raises the list error outside the list.
    const std::string &Entry(int index) const;

    // A reference cannot be rebound, so a list stays on its node; that is why DoSetNode drops the
    // cached list rather than retargeting it.
    TxmlNode &node;
};

// A new handle on node; none for none.
TNodeWrapPtr WrapNode(TxmlNode *node);
// The node of a handle; none for none.
TxmlNode *NodeOrNone(const TNodeWrapPtr &handle);
// The node of a handle; raises std::invalid_argument for none.
TxmlNode &NodeOf(const TNodeWrapPtr &handle);
