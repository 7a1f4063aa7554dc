/*
 * Declares the handle interfaces and the settings-store interface through which callers reach an
 * in-memory tree of TxmlNode. Every public method forwards to its protected Do counterpart and
 * unwraps the TxResult with Value(), so an implementer overrides only the Do methods, as TXMLIni
 * does for IXMLIni, and callers get plain return values. The store keeps one open key on which
 * value reads and writes act; TXMLIni raises IniException when none is open or the root is. Node
 * handles and attribute-list handles reach nodes of the same tree, and IXMLNodeAccess exposes the
 * raw node behind a handle.
 */
#pragma once

// The interfaces of the settings store and of its handles on nodes and attribute lists. Text
// crosses them as QString; the tree holds it as UTF-8. Each operation is a public inline call
// over a protected "Do" operation that never throws (see InterfacedObject.h): an error inside
// an operation reaches the caller as EInterfaceError with the error's message.

#include "DateTime.h"
#include "InterfacedObject.h"
#include "XmlTree.h"

#include <QPoint>
#include <QRect>
#include <QString>

// Declared ahead so that the pointer aliases below can be formed before the classes are complete;
// IXMLNodeWrap's own methods return TNodeWrapPtr.
class IAttributeList;
class IXMLNodeWrap;
using TAttributeListPtr = TxInterfacePtr<IAttributeList>;
// A handle on a node, or none.
using TNodeWrapPtr = TxInterfacePtr<IXMLNodeWrap>;

// A handle on one node's attribute entries "name=value".
class IAttributeList : public virtual IInterface {
public:
    // Fixed at compile time from the text; each of the four interfaces in this header declares its
    // own distinct identifier.
    static constexpr TGuid Iid = TGuid::Parse("{50C4D488-85A1-40A3-83DC-E993559A3C6F}");

    // Replaces all entries by the lines of text.
    void SetText(const QString &text) { DoSetText(text).Value(); }
    // The entries, each followed by CR LF.
    QString GetText() { return DoGetText().Value(); }
    // Entries are the "name=value" texts a TxmlNode holds, where the name is the part before the
    // first "=", so a value may itself contain "=".
    QString GetValue(const QString &name) { return DoGetValue(name).Value(); }
    void SetValue(const QString &name, const QString &value) { DoSetValue(name, value).Value(); }
    // The entry at the 0-based index as "name=value"; raises the list error outside the list.
    QString GetLine(int index) { return DoGetLine(index).Value(); }
    QString GetName(int index) { return DoGetName(index).Value(); }
    // Counts entries, so a value set twice under one name still counts once only if it replaced
    // the first entry.
    int Count() { return DoCount().Value(); }

protected:
    // These are noexcept: an implementation must catch its own exceptions and return them in the
    // TxResult, because a throw escaping a noexcept function terminates the program instead of
    // reaching the caller.
    virtual TxResult<> DoSetText(const QString &text) noexcept = 0;
    virtual TxResult<QString> DoGetText() noexcept = 0;
    virtual TxResult<QString> DoGetValue(const QString &name) noexcept = 0;
    virtual TxResult<> DoSetValue(const QString &name, const QString &value) noexcept = 0;
    virtual TxResult<QString> DoGetLine(int index) noexcept = 0;
    virtual TxResult<QString> DoGetName(int index) noexcept = 0;
    virtual TxResult<int> DoCount() noexcept = 0;
};

// A handle on one node of a tree. Each operation is the tree operation of the same name (see
// XmlTree.h) on the handle's node; operations that hand out nodes make new handles. Releasing a
// handle never releases its node.
class IXMLNodeWrap : public virtual IInterface {
public:
    static constexpr TGuid Iid = TGuid::Parse("{1381287E-7361-406C-91D9-01AB77EC8C91}");

    QString NodePath() { return DoNodePath().Value(); }
    TNodeWrapPtr GetChild(int index) { return DoGetChild(index).Value(); }
    TNodeWrapPtr FindOrCreatePath(const QString &path) { return DoFindOrCreatePath(path).Value(); }
    // Empty for a comment node, since a comment has no name in the tree.
    QString GetName() { return DoGetName().Value(); }
    void SetName(const QString &name) { DoSetName(name).Value(); }
    // Attribute names compare ignoring case through SameTextLocale, so "Width" and "width" address
    // the same attribute.
    QString GetAttr(const QString &name) { return DoGetAttr(name).Value(); }
    void SetAttr(const QString &name, const QString &value) { DoSetAttr(name, value).Value(); }
    // True for "1" and "True", ignoring the case of A to Z.
    bool GetBoolAttr(const QString &name) { return DoGetBoolAttr(name).Value(); }
    void SetBoolAttr(const QString &name, bool value) { DoSetBoolAttr(name, value).Value(); }
    int GetIntAttr(const QString &name) { return DoGetIntAttr(name).Value(); }
    void SetIntAttr(const QString &name, int value) { DoSetIntAttr(name, value).Value(); }
    // The tree holds element text already unescaped, and for a comment node this is the comment's
    // own text.
    QString GetText() { return DoGetText().Value(); }
    void SetText(const QString &text) { DoSetText(text).Value(); }
    // The same attribute list object on every call through one handle.
    TAttributeListPtr GetAttributes() { return DoGetAttributes().Value(); }
    TNodeWrapPtr GetParent() { return DoGetParent().Value(); }
    void MoveNode(const TNodeWrapPtr &newParent) { DoMoveNode(newParent).Value(); }
    TDateTime GetDateTimeAttr(const QString &name) { return DoGetDateTimeAttr(name).Value(); }
    void SetDateTimeAttr(const QString &name, TDateTime value) { DoSetDateTimeAttr(name, value).Value(); }
    int ChildCount() { return DoChildCount().Value(); }
    // The tree releases descendants through a work list rather than recursion, so a tree of any
    // depth can be cleared; handles on the removed descendants must not be used afterwards.
    void ClearChildren() { DoClearChildren().Value(); }
    TNodeWrapPtr InsertChild(int index) { return DoInsertChild(index).Value(); }
    void DeleteChild(int index) { DoDeleteChild(index).Value(); }
    void DeleteChildByName(const QString &name) { DoDeleteChildByName(name).Value(); }
    // Releases the handle's node; the handle must not be used afterwards.
    void FreeNode() { DoFreeNode().Value(); }
    // Swaps the places of the node and the sibling's node in their parent's child list.
    void ExchangeWith(const TNodeWrapPtr &sibling) { DoExchangeWith(sibling).Value(); }
    TNodeWrapPtr FindChild(const QString &name) { return DoFindChild(name).Value(); }
    TNodeWrapPtr FindNextChild(const QString &name, int &index) { return DoFindNextChild(name, index).Value(); }
    // FindChildByAttr, or a new child named elementName without attributes when it finds none.
    TNodeWrapPtr FindOrAddChildByAttr(const QString &elementName, const QString &attrName, const QString &value)
    {
        return DoFindOrAddChildByAttr(elementName, attrName, value).Value();
    }
    TNodeWrapPtr FindChildByAttr(const QString &elementName, const QString &attrName, const QString &value)
    {
        return DoFindChildByAttr(elementName, attrName, value).Value();
    }
    TNodeWrapPtr FindDescendantByAttr(const QString &elementName, const QString &attrName, const QString &value)
    {
        return DoFindDescendantByAttr(elementName, attrName, value).Value();
    }
    // The tree sorts with std::stable_sort, so children whose attribute values compare equal keep
    // their relative order.
    void SortChildren(const QString &attrName, bool descending) { DoSortChildren(attrName, descending).Value(); }
    // The names in namesText compare like attribute names, ignoring case through SameTextLocale.
    TxmlSet GetSetAttr(const QString &name, const QString &namesText, TxmlSet defaultSet)
    {
        return DoGetSetAttr(name, namesText, defaultSet).Value();
    }
    void SetSetAttr(const QString &name, const QString &namesText, TxmlSet set) { DoSetSetAttr(name, namesText, set).Value(); }
    // The choice names in namesText also compare through SameTextLocale, so a stored "RED" matches
    // a listed "red".
    int GetEnumAttr(const QString &name, const QString &namesText, int defaultIndex)
    {
        return DoGetEnumAttr(name, namesText, defaultIndex).Value();
    }
    void SetEnumAttr(const QString &name, const QString &namesText, int index) { DoSetEnumAttr(name, namesText, index).Value(); }
    TNodeWrapPtr AddChild() { return DoAddChild().Value(); }
    TNodeWrapPtr AddNamedChild(const QString &name) { return DoAddNamedChild(name).Value(); }
    void AssignTree(const TNodeWrapPtr &source, bool sourceItself) { DoAssignTree(source, sourceItself).Value(); }
    void MergeXmlFile(const QString &fileName, const QString &keyAttr) { DoMergeXmlFile(fileName, keyAttr).Value(); }
    // Writes the node's children at level 1, without the node's own element.
    void SaveXmlFile(const QString &fileName) { DoSaveXmlFile(fileName).Value(); }

protected:
    virtual TxResult<QString> DoNodePath() noexcept = 0;
    virtual TxResult<TNodeWrapPtr> DoGetChild(int index) noexcept = 0;
    virtual TxResult<TNodeWrapPtr> DoFindOrCreatePath(const QString &path) noexcept = 0;
    virtual TxResult<QString> DoGetName() noexcept = 0;
    virtual TxResult<> DoSetName(const QString &name) noexcept = 0;
    virtual TxResult<QString> DoGetAttr(const QString &name) noexcept = 0;
    virtual TxResult<> DoSetAttr(const QString &name, const QString &value) noexcept = 0;
    virtual TxResult<bool> DoGetBoolAttr(const QString &name) noexcept = 0;
    virtual TxResult<> DoSetBoolAttr(const QString &name, bool value) noexcept = 0;
    virtual TxResult<int> DoGetIntAttr(const QString &name) noexcept = 0;
    virtual TxResult<> DoSetIntAttr(const QString &name, int value) noexcept = 0;
    virtual TxResult<QString> DoGetText() noexcept = 0;
    virtual TxResult<> DoSetText(const QString &text) noexcept = 0;
    virtual TxResult<TAttributeListPtr> DoGetAttributes() noexcept = 0;
    virtual TxResult<TNodeWrapPtr> DoGetParent() noexcept = 0;
    virtual TxResult<> DoMoveNode(const TNodeWrapPtr &newParent) noexcept = 0;
    virtual TxResult<TDateTime> DoGetDateTimeAttr(const QString &name) noexcept = 0;
    virtual TxResult<> DoSetDateTimeAttr(const QString &name, TDateTime value) noexcept = 0;
    virtual TxResult<int> DoChildCount() noexcept = 0;
    virtual TxResult<> DoClearChildren() noexcept = 0;
    virtual TxResult<TNodeWrapPtr> DoInsertChild(int index) noexcept = 0;
    virtual TxResult<> DoDeleteChild(int index) noexcept = 0;
    virtual TxResult<> DoDeleteChildByName(const QString &name) noexcept = 0;
    virtual TxResult<> DoFreeNode() noexcept = 0;
    virtual TxResult<> DoExchangeWith(const TNodeWrapPtr &sibling) noexcept = 0;
    virtual TxResult<TNodeWrapPtr> DoFindChild(const QString &name) noexcept = 0;
    virtual TxResult<TNodeWrapPtr> DoFindNextChild(const QString &name, int &index) noexcept = 0;
    virtual TxResult<TNodeWrapPtr> DoFindOrAddChildByAttr(const QString &elementName, const QString &attrName,
                                                          const QString &value) noexcept = 0;
    virtual TxResult<TNodeWrapPtr> DoFindChildByAttr(const QString &elementName, const QString &attrName,
                                                     const QString &value) noexcept = 0;
    virtual TxResult<TNodeWrapPtr> DoFindDescendantByAttr(const QString &elementName, const QString &attrName,
                                                          const QString &value) noexcept = 0;
    virtual TxResult<> DoSortChildren(const QString &attrName, bool descending) noexcept = 0;
    virtual TxResult<TxmlSet> DoGetSetAttr(const QString &name, const QString &namesText, TxmlSet defaultSet) noexcept = 0;
    virtual TxResult<> DoSetSetAttr(const QString &name, const QString &namesText, TxmlSet set) noexcept = 0;
    virtual TxResult<int> DoGetEnumAttr(const QString &name, const QString &namesText, int defaultIndex) noexcept = 0;
    virtual TxResult<> DoSetEnumAttr(const QString &name, const QString &namesText, int index) noexcept = 0;
    virtual TxResult<TNodeWrapPtr> DoAddChild() noexcept = 0;
    virtual TxResult<TNodeWrapPtr> DoAddNamedChild(const QString &name) noexcept = 0;
    virtual TxResult<> DoAssignTree(const TNodeWrapPtr &source, bool sourceItself) noexcept = 0;
    virtual TxResult<> DoMergeXmlFile(const QString &fileName, const QString &keyAttr) noexcept = 0;
    virtual TxResult<> DoSaveXmlFile(const QString &fileName) noexcept = 0;
};

// The node behind a handle, and pointing a handle at another handle's node.
class IXMLNodeAccess : public virtual IInterface {
public:
    static constexpr TGuid Iid = TGuid::Parse("{FF422980-01DB-11D6-8646-A7424049E443}");

    // The node stays owned by its tree; the caller must not delete it, and it lives only as long
    // as that tree keeps it.
    TxmlNode *GetNode() { return DoGetNode().Value(); }
    // Afterwards both handles address the same node, and releasing either still never releases
    // that node.
    void SetNode(const TNodeWrapPtr &other) { DoSetNode(other).Value(); }

protected:
    virtual TxResult<TxmlNode *> DoGetNode() noexcept = 0;
    virtual TxResult<> DoSetNode(const TNodeWrapPtr &other) noexcept = 0;
};

// The settings store: keys are elements addressed by "\"-separated paths of names below the
// document's root, values are attributes of a key's element, all stored as text.
class IXMLIni : public virtual IInterface {
public:
    static constexpr TGuid Iid = TGuid::Parse("{85007060-3DAE-11D5-8645-444553540000}");

    // Writes the current file first when there is one; a different file name loads that file.
    void Open(const QString &fileName) { DoOpen(fileName).Value(); }
    QString GetFileName() { return DoGetFileName().Value(); }
    bool GetReadOnly() { return DoGetReadOnly().Value(); }
    void SetCurrentKey(const TNodeWrapPtr &key) { DoSetCurrentKey(key).Value(); }
    TNodeWrapPtr GetCurrentKey() { return DoGetCurrentKey().Value(); }
    // Differs from the current key in that TXMLIni allows the root to be the open key, while value
    // reads and writes refuse it.
    TNodeWrapPtr GetOpenKey() { return DoGetOpenKey().Value(); }
    TNodeWrapPtr GetRoot() { return DoGetRoot().Value(); }
    // TXMLIni keeps each replaced tree in formerRoots rather than destroying it, so the open key
    // and handles into the old tree stay valid while the store lives.
    void SetRoot(const TNodeWrapPtr &root) { DoSetRoot(root).Value(); }
    void SetReadOnly(bool readOnly) { DoSetReadOnly(readOnly).Value(); }
    // A raw pointer into the store's tree; the root is owned by the store and every other node by
    // its parent, so the caller never owns it.
    TxmlNode *GetCurrentNode() { return DoGetCurrentNode().Value(); }
    void SetCurrentNode(TxmlNode *node) { DoSetCurrentNode(node).Value(); }
    void ClearKey() { DoClearKey().Value(); }
    void DeleteKey() { DoDeleteKey().Value(); }
    int ValueCount() { return DoValueCount().Value(); }
    // Writes the file; false when it is read-only or cannot be written. Never raises.
    bool UpdateFile() { return DoUpdateFile().Value(); }
    void Save() { DoSave().Value(); }
    bool IsValid() { return DoIsValid().Value(); }
    void AppendValue(const QString &entry) { DoAppendValue(entry).Value(); }
    void Reload() { DoReload().Value(); }
    bool LocateKey(const QString &path) { return DoLocateKey(path).Value(); }
    // TXMLIni resolves a path starting with "\" from the open key, or from the root when none is
    // open, and any other path from the root. For example, with key A\B open, "\C" leads below A\B
    // while "C" leads to the root's child C.
    bool OpenKey(const QString &path, bool canCreate, int startIndex = -1) { return DoOpenKey(path, canCreate, startIndex).Value(); }
    bool OpenKeyWithValues(const QString &path, const QString &valuesText, bool canCreate)
    {
        return DoOpenKeyWithValues(path, valuesText, canCreate).Value();
    }
    TNodeWrapPtr ExchangeKeys(const QString &path1, const QString &path2) { return DoExchangeKeys(path1, path2).Value(); }
    // The value goes into the tree as UTF-8 through TreeText and comes back through InterfaceText,
    // so every UTF-16 character survives a write and read.
    void WriteString(const QString &name, const QString &value) { DoWriteString(name, value).Value(); }
    QString ReadString(const QString &name, const QString &defaultValue) { return DoReadString(name, defaultValue).Value(); }
    // Integers are held as text attributes like every other value; only reading them back turns
    // them into numbers again.
    void WriteInteger(const QString &name, int value) { DoWriteInteger(name, value).Value(); }
    int ReadInteger(const QString &name, int defaultValue) { return DoReadInteger(name, defaultValue).Value(); }
    void WriteBool(const QString &name, bool value) { DoWriteBool(name, value).Value(); }
    bool ReadBool(const QString &name, bool defaultValue) { return DoReadBool(name, defaultValue).Value(); }
    // Rectangles hold left, top, right and bottom as given (QRect::getCoords).
    QRect ReadRect(const QString &name, const QRect &defaultRect) { return DoReadRect(name, defaultRect).Value(); }
    void WriteRect(const QString &name, const QRect &rect) { DoWriteRect(name, rect).Value(); }
    QPoint ReadPoint(const QString &name, const QPoint &defaultPoint) { return DoReadPoint(name, defaultPoint).Value(); }
    void WritePoint(const QString &name, const QPoint &point) { DoWritePoint(name, point).Value(); }
    void WriteStrings(const QString &name, const QString &lines, int lastIndex) { DoWriteStrings(name, lines, lastIndex).Value(); }
    QString ReadStrings(const QString &name) { return DoReadStrings(name).Value(); }
    // Like the handles' enum attributes, the names in namesText compare ignoring case.
    int ReadEnum(const QString &name, const QString &namesText, int defaultIndex)
    {
        return DoReadEnum(name, namesText, defaultIndex).Value();
    }
    void WriteEnum(const QString &name, const QString &namesText, int index) { DoWriteEnum(name, namesText, index).Value(); }
    void SortKeys(const QString &valueName) { DoSortKeys(valueName).Value(); }

protected:
    // TXMLIni overrides these privately, so callers reach them only through the public wrappers
    // above.
    virtual TxResult<> DoOpen(const QString &fileName) noexcept = 0;
    virtual TxResult<QString> DoGetFileName() noexcept = 0;
    virtual TxResult<bool> DoGetReadOnly() noexcept = 0;
    virtual TxResult<> DoSetCurrentKey(const TNodeWrapPtr &key) noexcept = 0;
    virtual TxResult<TNodeWrapPtr> DoGetCurrentKey() noexcept = 0;
    virtual TxResult<TNodeWrapPtr> DoGetOpenKey() noexcept = 0;
    virtual TxResult<TNodeWrapPtr> DoGetRoot() noexcept = 0;
    virtual TxResult<> DoSetRoot(const TNodeWrapPtr &root) noexcept = 0;
    virtual TxResult<> DoSetReadOnly(bool readOnly) noexcept = 0;
    virtual TxResult<TxmlNode *> DoGetCurrentNode() noexcept = 0;
    virtual TxResult<> DoSetCurrentNode(TxmlNode *node) noexcept = 0;
    virtual TxResult<> DoClearKey() noexcept = 0;
    virtual TxResult<> DoDeleteKey() noexcept = 0;
    virtual TxResult<int> DoValueCount() noexcept = 0;
    virtual TxResult<bool> DoUpdateFile() noexcept = 0;
    virtual TxResult<> DoSave() noexcept = 0;
    virtual TxResult<bool> DoIsValid() noexcept = 0;
    virtual TxResult<> DoAppendValue(const QString &entry) noexcept = 0;
    virtual TxResult<> DoReload() noexcept = 0;
    virtual TxResult<bool> DoLocateKey(const QString &path) noexcept = 0;
    virtual TxResult<bool> DoOpenKey(const QString &path, bool canCreate, int startIndex) noexcept = 0;
    virtual TxResult<bool> DoOpenKeyWithValues(const QString &path, const QString &valuesText, bool canCreate) noexcept = 0;
    virtual TxResult<TNodeWrapPtr> DoExchangeKeys(const QString &path1, const QString &path2) noexcept = 0;
    virtual TxResult<> DoWriteString(const QString &name, const QString &value) noexcept = 0;
    virtual TxResult<QString> DoReadString(const QString &name, const QString &defaultValue) noexcept = 0;
    virtual TxResult<> DoWriteInteger(const QString &name, int value) noexcept = 0;
    virtual TxResult<int> DoReadInteger(const QString &name, int defaultValue) noexcept = 0;
    virtual TxResult<> DoWriteBool(const QString &name, bool value) noexcept = 0;
    virtual TxResult<bool> DoReadBool(const QString &name, bool defaultValue) noexcept = 0;
    virtual TxResult<QRect> DoReadRect(const QString &name, const QRect &defaultRect) noexcept = 0;
    virtual TxResult<> DoWriteRect(const QString &name, const QRect &rect) noexcept = 0;
    virtual TxResult<QPoint> DoReadPoint(const QString &name, const QPoint &defaultPoint) noexcept = 0;
    virtual TxResult<> DoWritePoint(const QString &name, const QPoint &point) noexcept = 0;
    virtual TxResult<> DoWriteStrings(const QString &name, const QString &lines, int lastIndex) noexcept = 0;
    virtual TxResult<QString> DoReadStrings(const QString &name) noexcept = 0;
    virtual TxResult<int> DoReadEnum(const QString &name, const QString &namesText, int defaultIndex) noexcept = 0;
    virtual TxResult<> DoWriteEnum(const QString &name, const QString &namesText, int index) noexcept = 0;
    virtual TxResult<> DoSortKeys(const QString &valueName) noexcept = 0;
};
