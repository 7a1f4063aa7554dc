#pragma once

// Operations on a tree of TxmlNode: counting, finding, adding, moving and releasing children;
// attribute values as text, integers, date-times, sets and choices; paths of element names;
// sorting, merging and assigning trees.
//
// Element names are equal when they are equal ignoring the case of A to Z. An integer text is:
// optional leading spaces, an optional "+" or "-", then decimal digits, or hexadecimal digits
// after "$", "x", "X" or "0x", with nothing after them.

#include "DateTime.h"
#include "XmlNode.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// An index outside a child list: "List index out of bounds (INDEX)".
class EListError : public std::out_of_range {
public:
    explicit EListError(int index);
};

// A set of positions 0 to 63 of a names list; bit n stands for position n.
using TxmlSet = std::uint64_t;

std::optional<std::int32_t> ParseIntegerText(std::string_view text);
// An integer text in decimal digits only.
std::optional<std::int32_t> ParseDecimalText(std::string_view text);

int ChildCount(const TxmlNode &node);
// None when index is not below the count; raises EListError for a negative index.
TxmlNode *GetChild(const TxmlNode &node, int index);
// The first child with an equal name; an empty name yields node itself.
TxmlNode *FindChild(TxmlNode &node, std::string_view name);
// The first child after position index with an equal name (start with -1); on success index
// becomes its position, otherwise index stays.
TxmlNode *FindNextChild(const TxmlNode &node, std::string_view name, int &index);
TxmlNode &AddChild(TxmlNode &node);
TxmlNode &AddNamedChild(TxmlNode &node, std::string name);
// Raises EListError when index is outside 0 to the count.
TxmlNode &InsertChild(TxmlNode &node, int index);
// Raises EListError when index is outside the list.
void DeleteChild(TxmlNode &node, int index);
void DeleteChildByName(TxmlNode &node, std::string_view name);
// Releases child when it is one of node's children; otherwise does nothing.
void RemoveChild(TxmlNode &node, const TxmlNode &child);
// Takes node out of its parent's list and releases it. A node without a parent is a root, which
// belongs to whoever holds it, and is left alone.
void FreeNode(TxmlNode &node);
// Appends node to newParent's children, taking it out of its old parent's list; nothing when
// newParent already is its parent. Raises std::invalid_argument when newParent is node itself
// or lies below it, or when node has no parent to take it from.
void MoveNode(TxmlNode &node, TxmlNode &newParent);
// Releases all children; attributes and text stay.
void ClearChildren(TxmlNode &node);
// True when node is ancestor itself or lies below it.
bool IsWithin(const TxmlNode &node, const TxmlNode &ancestor);

// The value of the first entry with that name (names compare as SameAttributeName), empty text
// when there is none.
std::string GetAttr(const TxmlNode &node, std::string_view name);
// Overwrites the first entry with that name, or appends one; an empty value removes the entry.
void SetAttr(TxmlNode &node, std::string_view name, std::string_view value);
// 0 when the attribute is absent or no integer text.
std::int32_t GetIntAttr(const TxmlNode &node, std::string_view name);

// Stored as "hh:nn:ss" for a time of day alone, "mmddyy" for a whole date, "mmddyy hh:nn:ss"
// otherwise. Read back, a date that cannot be formed is today's date, a time that cannot be
// formed is 0; two-digit years 00 to 49 are 2000 to 2049, 50 to 99 are 1950 to 1999.
TDateTime GetDateTimeAttr(const TxmlNode &node, std::string_view name);
void SetDateTimeAttr(TxmlNode &node, std::string_view name, TDateTime value);

// Sets and choices are stored as names out of a names list given as one text in which "," and
// ";" separate the names (positions count from 0).
TxmlSet GetSetAttr(const TxmlNode &node, std::string_view name, std::string_view namesText, TxmlSet defaultSet);
void SetSetAttr(TxmlNode &node, std::string_view name, std::string_view namesText, TxmlSet set);
int GetEnumAttr(const TxmlNode &node, std::string_view name, std::string_view namesText, int defaultIndex);
void SetEnumAttr(TxmlNode &node, std::string_view name, std::string_view namesText, int index);

// The names from the topmost ancestor down to node, joined by "\".
std::string NodePath(const TxmlNode &node);
// Walks the "\"-separated names of path down from node, appending a child wherever none has an
// equal name; the node of the last name, none for a path without names.
TxmlNode *FindOrCreatePath(TxmlNode &node, std::string_view path);

// The first child, with an equal name unless elementName is empty, whose attrName value equals
// value ignoring the case of A to Z, with every "&" removed from both.
TxmlNode *FindChildByAttr(const TxmlNode &node, std::string_view elementName, std::string_view attrName,
                          std::string_view value);
// The first child with an equal name carrying every "name=value" line of valuesText, compared
// as FindChildByAttr compares.
TxmlNode *FindChildByValues(const TxmlNode &node, std::string_view name, std::string_view valuesText);
// As FindChildByAttr among node's children; failing that, the same search under each child in
// turn, depth first.
TxmlNode *FindDescendantByAttr(const TxmlNode &node, std::string_view elementName, std::string_view attrName,
                               std::string_view value);

// Orders the children by name (attrName empty; always ascending), or by the attrName values as
// decimal numbers, then as text ignoring the case of A to Z.
void SortChildren(TxmlNode &node, std::string_view attrName, bool descending);

// Adds to node what it lacks of source: each child of source is merged into its match among
// node's children (an equal name once "&" is removed, and equal keyAttr values, or with keyAttr
// empty equal attributes), or moved to the end of node's children when none matches.
void MergeTree(TxmlNode &node, TxmlNode &source, std::string_view keyAttr);
void MergeXmlFile(TxmlNode &node, const class QString &fileName, std::string_view keyAttr);

// Assigns each child of source (or source itself) into node: its counterpart, the child with
// the same name and the same "Name" attribute, or a new one, takes its attributes, text and
// kind, and its children are assigned into the counterpart in turn.
void AssignTree(TxmlNode &node, const TxmlNode &source, bool sourceItself);
