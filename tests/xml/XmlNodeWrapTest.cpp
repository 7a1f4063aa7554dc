/*
 * Tests the node handles that wrap tree nodes behind interface identifiers. The fixture parses a
 * small document under an implicit root and wraps that root. Each test walks to children through
 * the handle and checks either the handle's own state or the tree it forwards to, usually with
 * Dump. Dump writes a node as Name[attributes joined by |]'text'{children}, and a comment node as
 * #. Handle operations that fail come back to the caller as EInterfaceError with the tree's
 * message.
 */
#include "XmlDocument.h"
#include "XmlDump.h"
#include "XmlNodeWrap.h"
#include "XmlParser.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

class XmlNodeWrapTest : public testing::Test {
protected:
    // The parsed top node is named Root. It holds A, with children B[n=2], C and B[n=1], and then
    // D. Several tests rely on these exact positions.
    std::unique_ptr<TxmlNode> tree = ParseXml("<A x=\"1\"><B n=\"2\"/><C/><B n=\"1\"/></A><D/>");
    TNodeWrapPtr root = WrapNode(tree.get());
};

TEST_F(XmlNodeWrapTest, TwoHandlesOnOneNodeAreTwoObjectsOnTheSameNode)
{
    // FindChild and GetChild each hand out a new wrapper object, so the two pointers differ even
    // though both wrap the first child of Root.
    const TNodeWrapPtr first = root->FindChild("A");
    const TNodeWrapPtr second = root->GetChild(0);
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_EQ(&NodeOf(first), &NodeOf(second));
    EXPECT_EQ(first.Query<IXMLNodeAccess>()->GetNode(), &tree->Child(0));
}

TEST_F(XmlNodeWrapTest, HandlesAnswerQueriesForTheirInterfaceIdentifiers)
{
    const std::pair<TGuid, bool> identifiers[] = {
        {TGuid::Parse("{1381287E-7361-406C-91D9-01AB77EC8C91}"), true},   // IXMLNodeWrap
        {TGuid::Parse("{FF422980-01DB-11D6-8646-A7424049E443}"), true},   // IXMLNodeAccess
        {TGuid::Parse("{50C4D488-85A1-40A3-83DC-E993559A3C6F}"), false},  // IAttributeList: a list, not a node
    };
    // Each identifier must succeed exactly when it is implemented, and a null out pointer must
    // come with a refusal. A node handle refuses the attribute-list identifier, while the list
    // returned by GetAttributes accepts it.
    for (const auto &[identifier, implemented] : identifiers) {
        void *object = nullptr;
        EXPECT_EQ(root->QueryInterface(identifier, &object) == TxOk, implemented);
        EXPECT_EQ(object != nullptr, implemented);
        // A successful query adds a reference to root. Releasing it here keeps the fixture's count
        // balanced.
        if (object)
            root->Release();  // the reference the query added
    }
    EXPECT_TRUE(root->GetAttributes().Query<IAttributeList>());
}

TEST_F(XmlNodeWrapTest, OneHandleGivesOneAttributeList)
{
    const TNodeWrapPtr a = root->FindChild("A");
    const TAttributeListPtr list = a->GetAttributes();
    // The same handle gives back its cached list. A second handle on the same node builds a
    // separate list.
    EXPECT_EQ(a->GetAttributes().Get(), list.Get());
    EXPECT_NE(root->FindChild("A")->GetAttributes().Get(), list.Get());
    // Pointing the handle at another node must drop the cached list. Otherwise the handle would
    // keep showing A's attribute x while naming D, which has no attributes.
    a.Query<IXMLNodeAccess>()->SetNode(root->FindChild("D"));
    EXPECT_EQ(a->GetName(), "D");
    EXPECT_NE(a->GetAttributes().Get(), list.Get());
    EXPECT_EQ(a->GetAttributes()->Count(), 0);
}

TEST_F(XmlNodeWrapTest, BooleanAttributesAreOneOrTrueInAnyCase)
{
    const TNodeWrapPtr d = root->FindChild("D");
    const std::pair<const char *, bool> cases[] = {
        {"1", true}, {"True", true}, {"TRUE", true}, {"tRUE", true}, {"yes", false}, {"0", false}, {"11", false}, {"", false}};
    // Only "1" and "true" in any letter case read as true. "yes", "11" and an empty value read as
    // false.
    for (const auto &[stored, value] : cases) {
        d->SetAttr("b", stored);
        EXPECT_EQ(d->GetBoolAttr("b"), value) << stored;
    }
    d->SetBoolAttr("b", true);
    EXPECT_EQ(d->GetAttr("b"), "True");
    d->SetBoolAttr("b", false);
    // Looking up "B" finds the entry written as "b", because attribute names match without regard
    // to case.
    EXPECT_EQ(d->GetAttr("B"), "False");
}

TEST_F(XmlNodeWrapTest, OperationsForwardToTheTree)
{
    // The lowercase "a" finds child A, because names match without regard to case.
    const TNodeWrapPtr a = root->FindChild("a");
    EXPECT_EQ(a->NodePath(), "Root\\A");
    EXPECT_EQ(a->ChildCount(), 3);
    EXPECT_EQ(a->GetParent()->GetName(), "Root");
    EXPECT_FALSE(root->GetParent());
    EXPECT_FALSE(a->GetChild(3));
    // Starting at -1 makes the search begin at child 0. Each hit leaves the index on the found
    // child: 0 for B[n=2], then 2 for B[n=1].
    int index = -1;
    EXPECT_EQ(a->FindNextChild("b", index)->GetAttr("n"), "2");
    EXPECT_EQ(a->FindNextChild("b", index)->GetAttr("n"), "1");
    EXPECT_EQ(index, 2);
    EXPECT_EQ(a->FindChildByAttr("B", "n", "1")->GetAttr("n"), "1");
    EXPECT_FALSE(a->FindChildByAttr("B", "n", "3"));
    // An empty element name matches any name. Root's own children are tried first and neither has
    // n, so the match is A's third child.
    EXPECT_EQ(root->FindDescendantByAttr("", "n", "1")->NodePath(), "Root\\A\\B");
    EXPECT_EQ(a->FindOrAddChildByAttr("B", "n", "2")->GetAttr("n"), "2");
    EXPECT_EQ(a->FindOrAddChildByAttr("E", "n", "5")->ChildCount(), 0);

    // Descending by n gives B2, B1, C, E, since absent values count as 0. Inserting First at 0 and
    // appending Last and Added gives First,B2,B1,C,E,Last,Added. Deleting index 2 removes B1, and
    // deleting "last" removes Last, which leaves the dumped order.
    a->SortChildren("n", true);
    a->SetIntAttr("x", -7);
    a->SetText("text");
    a->SetName("Renamed");
    a->InsertChild(0)->SetName("First");
    a->AddNamedChild("Last");
    a->AddChild()->SetName("Added");
    a->DeleteChild(2);
    a->DeleteChildByName("last");
    EXPECT_EQ(a->GetIntAttr("x"), -7);
    EXPECT_EQ(a->GetText(), "text");
    EXPECT_EQ(Dump(*tree), "Root{Renamed[x=-7]'text'{First,B[n=2],C,E,Added},D}");

    EXPECT_EQ(root->FindOrCreatePath("D\\New\\Deep")->NodePath(), "Root\\D\\New\\Deep");
    // A path made only of separators names no node, so no handle is returned.
    EXPECT_FALSE(root->FindOrCreatePath("\\\\"));
    // Clearing removes the children only. A keeps its name, its attribute and its text.
    a->ClearChildren();
    EXPECT_EQ(Dump(*tree), "Root{Renamed[x=-7]'text',D{New{Deep}}}");
}

TEST_F(XmlNodeWrapTest, TypedAttributes)
{
    const TNodeWrapPtr d = root->FindChild("D");
    const TDateTime when = *TryEncodeDate(2024, 3, 5) + *TryEncodeTime(13, 45, 30);
    d->SetDateTimeAttr("When", when);
    // Date and time are written as MMDDYY followed by hh:mm:ss. Reading the value back is
    // case-insensitive on the attribute name.
    EXPECT_EQ(d->GetAttr("When"), "030524 13:45:30");
    EXPECT_DOUBLE_EQ(d->GetDateTimeAttr("when"), when);
    // Bit i stands for name i, and either comma or semicolon separates names. So 0b110 selects
    // Italic and Underline.
    d->SetSetAttr("Style", "Bold,Italic;Underline", 0b110);
    EXPECT_EQ(d->GetAttr("Style"), "[Italic,Underline]");
    EXPECT_EQ(d->GetSetAttr("Style", "Bold,Italic;Underline", 0), 0b110u);
    d->SetEnumAttr("View", "Thumbnails,List", 1);
    EXPECT_EQ(d->GetEnumAttr("View", "thumbnails,list", 0), 1);
}

TEST_F(XmlNodeWrapTest, MovingExchangingFreeingAndAssigning)
{
    const TNodeWrapPtr a = root->FindChild("A");
    const TNodeWrapPtr d = root->FindChild("D");
    // The moving node is appended as A's last child, which empties Root of D.
    d->MoveNode(a);
    EXPECT_EQ(Dump(*tree), "Root{A[x=1]{B[n=2],C,B[n=1],D}}");
    // Exchanging swaps the two positions: index 0 (B[n=2]) and index 3 (D).
    a->GetChild(0)->ExchangeWith(a->GetChild(3));
    EXPECT_EQ(Dump(*tree), "Root{A[x=1]{D,C,B[n=1],B[n=2]}}");
    a->GetChild(1)->FreeNode();
    EXPECT_EQ(Dump(*tree), "Root{A[x=1]{D,B[n=1],B[n=2]}}");

    // Counterparts match by the attribute "Name": the two B lack it, so both go into one copy.
    root->AddNamedChild("Copy")->AssignTree(a, false);
    // Both B lack a Name attribute, so they share one counterpart. Only the copy of the last B,
    // B[n=2], remains.
    EXPECT_EQ(Dump(tree->Child(1)), "Copy{D,B[n=2]}");
    // With true, the given node D itself is matched among Copy's children. It finds the nameless D
    // already there and copies the same empty content, so the dump does not change.
    root->FindChild("Copy")->AssignTree(a->FindChild("D"), true);
    EXPECT_EQ(Dump(tree->Child(1)), "Copy{D,B[n=2]}");
}

// An error inside a handle operation reaches the caller as an exception with its message.
TEST_F(XmlNodeWrapTest, ErrorsReachTheCallerWithTheirMessage)
{
    const TNodeWrapPtr a = root->FindChild("A");
    const std::pair<std::string, std::function<void()>> cases[] = {
        {"List index out of bounds (5)", [&] { a->DeleteChild(5); }},
        {"List index out of bounds (-1)", [&] { a->InsertChild(-1); }},
        {"List index out of bounds (-2)", [&] { a->GetChild(-2); }},
        {"List index out of bounds (-1)", [&] { a->ExchangeWith(a->GetChild(0)); }},
        {"A node cannot be moved below itself", [&] { a->MoveNode(a->GetChild(0)); }},
        {"A node handle is needed here", [&] { a->MoveNode(nullptr); }},
        {"List index out of bounds (1)", [&] { a->GetAttributes()->GetLine(1); }},
    };
    // Every operation must throw. The message must reach what() unchanged, and the code must
    // always be TxUnexpected.
    for (const auto &[message, operation] : cases) {
        try {
            operation();
            ADD_FAILURE() << "no error for " << message;
        } catch (const EInterfaceError &error) {
            EXPECT_EQ(error.what(), message);
            EXPECT_EQ(error.Code(), TxUnexpected);
        }
    }
}

TEST_F(XmlNodeWrapTest, AttributeLists)
{
    const TAttributeListPtr list = root->FindChild("D")->GetAttributes();
    // Both "\r\n" and a bare "\n" end a line, which gives three entries. GetText joins them back
    // with "\r\n" after every line, the last one included.
    list->SetText("a=1\r\nb=2\nbare");
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(list->GetText(), "a=1\r\nb=2\r\nbare\r\n");
    EXPECT_EQ(list->GetLine(1), "b=2");
    EXPECT_EQ(list->GetName(1), "b");
    EXPECT_EQ(list->GetValue("A"), "1");
    // Setting an empty value removes the entry: the dump no longer has a. Setting an absent name
    // appends it.
    list->SetValue("a", "");
    list->SetValue("c", "\xE2\x82\xAC");
    EXPECT_EQ(Dump(tree->Child(1)), "D[b=2|bare|c=\xE2\x82\xAC]");
    // The value is kept as UTF-8 bytes in the node and returned decoded as a QString, here the
    // single character U+20AC.
    EXPECT_EQ(list->GetValue("c"), QString(QChar(0x20AC)));
}

TEST_F(XmlNodeWrapTest, SavingThroughAHandleWritesItsChildrenAtTheFirstLevel)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("a.xml");
    // Only A's children are written, each with a two-space indent, after the declaration and a
    // comment line. A's own tag is not written.
    root->FindChild("A")->SaveXmlFile(file);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll().toStdString(), "<?xml version=\"1.0\"?>\r\n<!-- created by Corvel XML package -->\r\n"
                                             "  <B n=\"2\" />\r\n  <C />\r\n  <B n=\"1\" />\r\n");
    // Merging the file into D adds the file's comment line as a node together with the three
    // elements, since D has no counterparts for them.
    root->FindChild("D")->MergeXmlFile(file, "n");
    EXPECT_EQ(Dump(tree->Child(1)), "D{#' created by Corvel XML package ',B[n=2],C,B[n=1]}");
}

} // namespace
