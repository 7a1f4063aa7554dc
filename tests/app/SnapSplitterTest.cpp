/*
 * Tests TSnapSplitter in both orientations with either pane as the one that folds. A click on the
 * button in the handle folds that pane to size 0 and hands its space to the other, and a second
 * click restores both sizes as they were. A click on the handle outside the button does not fold.
 */
#include "SnapSplitter.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

// foldingPane is the index, 0 or 1, of the pane the splitter folds.
struct Case {
    Qt::Orientation orientation;
    int foldingPane;
};

class SnapSplitterTest : public testing::TestWithParam<Case> {};

// The size along the splitter's direction: width for horizontal, height for vertical.
int Extent(const QWidget *pane, Qt::Orientation orientation)
{
    return orientation == Qt::Horizontal ? pane->width() : pane->height();
}

} // namespace

TEST_P(SnapSplitterTest, TheSnapButtonFoldsThePaneAndBringsItBackAtItsSize)
{
    const Case c = GetParam();
    TSnapSplitter splitter(c.orientation, c.foldingPane);
    auto *first = new QWidget;
    auto *second = new QWidget;
    first->setMinimumSize(20, 20);
    second->setMinimumSize(20, 20);
    splitter.addWidget(first);
    splitter.addWidget(second);
    splitter.resize(600, 600);
    // The folding pane gets 150 and the other 440, whichever side folds.
    splitter.setSizes(c.foldingPane == 0 ? QList<int>{150, 440} : QList<int>{440, 150});
    splitter.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splitter));
    QWidget *folding = splitter.widget(c.foldingPane);
    QWidget *other = splitter.widget(1 - c.foldingPane);
    ASSERT_EQ(Extent(folding, c.orientation), 150);

    // Handle 1 sits between the two panes; the splitter makes TSnapHandle handles, which the cast
    // relies on.
    auto *handle = static_cast<TSnapHandle *>(splitter.handle(1));
    QTest::mouseClick(handle, Qt::LeftButton, {}, handle->ButtonRect().center());
    EXPECT_TRUE(splitter.IsFolded());
    EXPECT_EQ(splitter.sizes().value(c.foldingPane), 0);
    // Folded, the other pane takes both sizes: 150 + 440 = 590.
    EXPECT_EQ(Extent(other, c.orientation), 590);

    QTest::mouseClick(handle, Qt::LeftButton, {}, handle->ButtonRect().center());
    EXPECT_FALSE(splitter.IsFolded());
    EXPECT_EQ(Extent(folding, c.orientation), 150);
    EXPECT_EQ(Extent(other, c.orientation), 440);
}

TEST_P(SnapSplitterTest, AClickBesideTheButtonDoesNotFold)
{
    const Case c = GetParam();
    TSnapSplitter splitter(c.orientation, c.foldingPane);
    splitter.addWidget(new QWidget);
    splitter.addWidget(new QWidget);
    splitter.resize(600, 600);
    splitter.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splitter));
    auto *handle = static_cast<TSnapHandle *>(splitter.handle(1));
    // The point is checked to lie off the button before use.
    const QPoint besideButton(5, 5);
    ASSERT_FALSE(handle->ButtonRect().contains(besideButton));
    QTest::mouseClick(handle, Qt::LeftButton, {}, besideButton);
    EXPECT_FALSE(splitter.IsFolded());
}

// Every pairing of orientation and folding pane.
INSTANTIATE_TEST_SUITE_P(Bars, SnapSplitterTest,
                         testing::Values(Case{Qt::Horizontal, 0}, Case{Qt::Horizontal, 1}, Case{Qt::Vertical, 0},
                                         Case{Qt::Vertical, 1}));
