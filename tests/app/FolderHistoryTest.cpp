/*
 * Checks TFolderHistory's Back and Forward lists through a fake navigator that records the folder
 * it leaves on each open, as a listing does. Each table case opens the start folder S under a
 * temporary root and clears Back. It then replays open, back, forward and delete steps and
 * compares the folder shown and both lists, nearest entry first. A separate test makes an open
 * throw during GoBackTo.
 */
#include "FolderHistory.h"
#include "ShellNamespace.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <variant>
#include <vector>

namespace {

// A navigation pane reduced to what the history sees: the control's folder and the folder
// listed, which records the folder left as the listing does.
class TFakeNavigator : public IFolderNavigator {
public:
    // Bound to the fake itself, so the history's steps come back through the OpenFolder and
    // UpdateHistoryButtons overrides below.
    TFolderHistory History{*this};
    QString Shown;
    QString Listed;
    int ButtonUpdates = 0;

    QString CurrentFolderPath() const override { return Shown; }
    void OpenFolder(const QString &path) override
    {
        Shown = path == MyComputerCaption ? MyComputerParsingName + "\\" : path;
        // Only a change of folder records the one left, so reopening the listed folder adds
        // nothing. On the first open Listed is still empty, which is why the test clears Back
        // after opening S.
        if (Shown != Listed)
            History.AddBackEntry(Listed);
        Listed = Shown;
    }
    void UpdateHistoryButtons() override { ++ButtonUpdates; }
};

struct TOpen {
    const char *folder;
};
struct TBack {
    // Index into Back, 0 being the nearest; TForward counts into Forward the same way.
    int entry;
};
struct TForward {
    int entry;
};
struct TRemove {
    const char *folder;
};
using TStep = std::variant<TOpen, TBack, TForward, TRemove>;

struct THistoryCase {
    const char *name;
    std::vector<TStep> steps; // after opening the start folder S with an empty Back list
    const char *shown;
    std::vector<const char *> back;
    std::vector<const char *> forward;
};

class FolderHistoryTest : public testing::TestWithParam<THistoryCase> {
protected:
    TTestFolder Root;

    // A folder name of the table as a path ending in a delimiter; "My Computer" as it is.
    QString Entry(const char *name) const
    {
        const QString text = QString::fromUtf8(name);
        // The caption passes unchanged, while a name such as "A" becomes the root's path for it
        // plus "/", the form OpenFolder receives.
        return text == MyComputerCaption ? text : Root.PathOf(text) + "/";
    }
    QStringList Entries(const std::vector<const char *> &names) const
    {
        QStringList entries;
        for (const char *name : names)
            entries << Entry(name);
        return entries;
    }
};

TEST_P(FolderHistoryTest, ListsAfterTheSteps)
{
    const THistoryCase &c = GetParam();
    TFakeNavigator pane;
    const auto open = [&](const char *name) {
        Root.AddFolder(QString::fromUtf8(name));
        pane.OpenFolder(Entry(name));
    };
    open("S");
    pane.History.ClearBack();
    for (const TStep &step : c.steps) {
        if (const auto *opening = std::get_if<TOpen>(&step))
            open(opening->folder);
        else if (const auto *back = std::get_if<TBack>(&step))
            pane.History.GoBackTo(back->entry);
        else if (const auto *forward = std::get_if<TForward>(&step))
            pane.History.GoForwardTo(forward->entry);
        else
            ASSERT_TRUE(QDir(Root.PathOf(std::get<TRemove>(step).folder)).removeRecursively());
    }
    EXPECT_EQ(pane.Shown, QString::fromUtf8(c.shown) == MyComputerCaption ? MyComputerParsingName + "\\" : Entry(c.shown));
    EXPECT_EQ(pane.History.Back(), Entries(c.back));
    EXPECT_EQ(pane.History.Forward(), Entries(c.forward));
}

// Sixteen opens after S leave 15 entries with S dropped. In the jump case Back before TBack{2} is
// B0, B1, B2, S, so entry 2 is B2 and the folders passed over land in Forward as B1, B0, C.
const THistoryCase HistoryCases[] = {
    {"SixteenFoldersLeaveFifteenBackEntries",
     {TOpen{"F1"}, TOpen{"F2"}, TOpen{"F3"}, TOpen{"F4"}, TOpen{"F5"}, TOpen{"F6"}, TOpen{"F7"}, TOpen{"F8"},
      TOpen{"F9"}, TOpen{"F10"}, TOpen{"F11"}, TOpen{"F12"}, TOpen{"F13"}, TOpen{"F14"}, TOpen{"F15"}, TOpen{"F16"}},
     "F16",
     {"F15", "F14", "F13", "F12", "F11", "F10", "F9", "F8", "F7", "F6", "F5", "F4", "F3", "F2", "F1"},
     {}},
    {"ReturningToAFolderInBackDoesNotMoveIt",
     {TOpen{"A"}, TOpen{"B"}, TOpen{"A"}, TOpen{"C"}},
     "C",
     {"B", "A", "S"},
     {}},
    {"BackFromCToBHeadsForwardWithC", {TOpen{"B"}, TOpen{"C"}, TBack{0}}, "B", {"S"}, {"C"}},
    {"ForwardReturnsToCAndPutsBBackInFront", {TOpen{"B"}, TOpen{"C"}, TBack{0}, TForward{0}}, "C", {"B", "S"}, {}},
    {"AJumpOverB0AndB1LeavesThemInForwardNearestFirst",
     {TOpen{"B2"}, TOpen{"B1"}, TOpen{"B0"}, TOpen{"C"}, TBack{2}},
     "B2",
     {"S"},
     {"B1", "B0", "C"}},
    {"AJumpForwardOverEntriesPutsThemInBack",
     {TOpen{"B2"}, TOpen{"B1"}, TOpen{"B0"}, TOpen{"C"}, TBack{2}, TForward{2}},
     "C",
     {"B0", "B1", "B2", "S"},
     {}},
    {"OrdinaryNavigationLeavesForwardAlone", {TOpen{"B"}, TOpen{"C"}, TBack{0}, TOpen{"D"}}, "D", {"B", "S"}, {"C"}},
    {"AFolderGoneMeanwhileReadsMyComputer", {TOpen{"A"}, TRemove{"A"}, TOpen{"B"}}, "B", {"My Computer", "S"}, {}},
    {"TwoFoldersGoneLeaveOneMyComputer",
     {TOpen{"A"}, TRemove{"A"}, TOpen{"B"}, TRemove{"B"}, TOpen{"C"}},
     "C",
     {"My Computer", "S"},
     {}},
    {"BackToMyComputerOpensIt", {TOpen{"A"}, TRemove{"A"}, TOpen{"B"}, TBack{0}}, "My Computer", {"S"}, {"B"}},
};

// Each case's name becomes its test name, so names must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Steps, FolderHistoryTest, testing::ValuesIn(HistoryCases),
                         [](const testing::TestParamInfo<THistoryCase> &info) { return info.param.name; });

// Opening a folder that fails still ends the step: the flag is cleared and the buttons updated.
TEST(FolderHistoryStepTest, AFailedOpenStillEndsTheStep)
{
    class TFailingNavigator : public TFakeNavigator {
    public:
        bool Fail = false;
        void OpenFolder(const QString &path) override
        {
            if (Fail)
                throw std::runtime_error("gone");
            TFakeNavigator::OpenFolder(path);
        }
    };
    TTestFolder root;
    TFailingNavigator pane;
    pane.OpenFolder(root.AddFolder("A") + "/");
    pane.OpenFolder(root.AddFolder("B") + "/");
    pane.Fail = true;
    const int updates = pane.ButtonUpdates;
    // Back entry 0 is A, so GoBackTo opens it and the throw passes out through the history.
    EXPECT_THROW(pane.History.GoBackTo(0), std::runtime_error);
    // The buttons were updated even though the step threw.
    EXPECT_GT(pane.ButtonUpdates, updates);
    pane.Fail = false;
    pane.OpenFolder(root.AddFolder("C") + "/");
    EXPECT_EQ(pane.History.Back().first(), root.PathOf("B") + "/") << "recording works again after the failed step";
}

} // namespace
