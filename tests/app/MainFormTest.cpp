/*
 * Checks the main window's layout, menus, shared commands, modes, colour schemes and help items,
 * finding parts by object name through Part and Item. Some tests use the window unshown, while
 * others show it maximised and active first. The two folder-view tests differ in exactly that: the
 * list is current before showing and the tree after. Dialog and link helpers answer the About box
 * and catch the opened addresses.
 */
#include "MainForm.h"

#include "GlimmoraConfig.h"
#include "LinkCatcher.h"
#include "ModalAnswer.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QStackedWidget>
#include <QTest>
#include <QToolBar>

namespace {

class MainFormTest : public testing::Test {
protected:
    template <typename T = QWidget>
    T *Part(const char *name) const
    {
        return FindPart<T>(Form, name);
    }

    QAction *Item(const char *name) const { return Part<QAction>(name); }

    void ShowActive()
    {
        Form.showMaximized();
        Form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    }

    QStringList Captions(const QMenu *menu) const
    {
        QStringList captions;
        for (const QAction *item : menu->actions())
            captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
        return captions;
    }

    QList<QAction *> SchemeItems() const { return Part<QMenu>("miColorScheme")->actions(); }
    QStringList CheckedSchemes() const { return CheckedItems(*Part<QMenu>("miColorScheme")); }

    TTestDataModule Data;
    TMainForm Form;
};

} // namespace

TEST_F(MainFormTest, PanesStandWhereAndAsLargeAsGiven)
{
    ShowActive();
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("Glimmora"));
    EXPECT_TRUE(Form.isMaximized());
    // Sizes in pixels as laid out in the maximised window.
    EXPECT_EQ(Part("TBXDock1")->height(), 23);
    EXPECT_EQ(Part("pnNavigation")->width(), 225);
    EXPECT_EQ(Part("pnThumb")->height(), 185);
    EXPECT_EQ(Part("pnAdditional")->width(), 248);
    // Every splitter is expected to have a handle 10 pixels wide.
    for (const char *splitter : {"Splitter", "ThumbSplitter", "RatingSplitter"})
        EXPECT_EQ(Part<QSplitter>(splitter)->handleWidth(), 10) << splitter;

    // Left to right: navigation, picture, right pane; the strip below the picture.
    const auto left = [&](const char *name) { return Part(name)->mapTo(&Form, QPoint(0, 0)); };
    EXPECT_LT(left("pnNavigation").x(), left("pnImage").x());
    EXPECT_LT(left("pnImage").x(), left("pnAdditional").x());
    EXPECT_LT(left("pnImage").y(), left("pnThumb").y());
    EXPECT_EQ(Part("ThumbnailDock")->parentWidget(), Part("pnThumb"));
    EXPECT_EQ(Part("frImage")->parentWidget(), Part("pnImage"));
    EXPECT_EQ(Part("frRating")->parentWidget(), Part("tsRating"));
    EXPECT_EQ(Part("frAdjust")->parentWidget(), Part("tsAdjust"));
}

TEST_F(MainFormTest, UntilItIsShownTheFolderListIsTheNavigationStyle)
{
    // Checked before the window is shown; once it is shown, the next test finds the tree page
    // instead.
    EXPECT_EQ(Part<QStackedWidget>("pgNavigation")->currentWidget(), Part("tsList"));
    EXPECT_TRUE(Item("miListView")->isChecked());
}

TEST_F(MainFormTest, AFirstStartShowsTheAdjustPageInAthenWithoutHistory)
{
    ShowActive();
    EXPECT_EQ(Part<QStackedWidget>("pgMode")->currentWidget(), Part("tsAdjust"));
    EXPECT_TRUE(Item("TBXItem1")->isChecked());
    EXPECT_TRUE(Part("AdjustToolbar")->isVisible());
    EXPECT_FALSE(Part("RatingToolbar")->isVisible());
    // Rating items are disabled because the adjust mode is current.
    EXPECT_FALSE(Item("miImageRate5")->isEnabled());
    EXPECT_EQ(CheckedSchemes(), QStringList{"Athen"});
    // Nothing has been visited yet, so Back and Forward are off.
    EXPECT_FALSE(Item("miBack")->isEnabled());
    EXPECT_FALSE(Item("miForward")->isEnabled());
    EXPECT_TRUE(Item("miTreeView")->isChecked());
    EXPECT_FALSE(Item("miListView")->isChecked());
    EXPECT_EQ(Part<QStackedWidget>("pgNavigation")->currentWidget(), Part("tsTree"));
}

TEST_F(MainFormTest, MenusHoldTheirCommandsInOrder)
{
    QStringList titles;
    for (const QAction *menu : Part<QMenuBar>("MenuBar")->actions())
        titles << menu->text();
    EXPECT_EQ(titles, (QStringList{"File", "Images", "Options", "Help"}));
    EXPECT_EQ(Captions(Part<QMenu>("miFile")), (QStringList{"Save", "Save as...", "-", "Exit"}));
    EXPECT_EQ(Captions(Part<QMenu>("miImages")), (QStringList{"Rate", "-", "Print Image", "Print Thumbnails"}));
    EXPECT_EQ(Captions(Part<QMenu>("miImageRate")),
              (QStringList{"Rate to Five", "Rate to Four", "Rate to Three", "Rate to Two", "Rate to One", "-",
                           "No rate"}));
    EXPECT_EQ(Captions(Part<QMenu>("TBXSubmenuItem1")),
              (QStringList{"Send Feedback", "WWW Home Page", "-", "About"}));
    // The item appears in the caption list above though it is hidden.
    EXPECT_FALSE(Item("miPrintThumbnails")->isVisible());
    EXPECT_EQ(Item("miExit")->shortcut(), QKeySequence(QStringLiteral("Alt+X")));
}

TEST_F(MainFormTest, EachCommandIsOneItemSharedByMenuAndToolbar)
{
    const QList<QAction *> rateMenu = Part<QMenu>("miImageRate")->actions();
    const QList<QAction *> rateBar = Part<QToolBar>("RatingToolbar")->actions();
    ASSERT_EQ(rateBar.size(), 5);
    // The toolbar runs from 1 to 5 while the menu runs from Five down to One. Both hold the same
    // objects, each tagged with its rating and bound to its digit key.
    for (int rating = 1; rating <= 5; ++rating) {
        QAction *item = rateBar[rating - 1];
        EXPECT_TRUE(rateMenu.contains(item));
        EXPECT_EQ(item->iconText(), QString::number(rating));
        EXPECT_EQ(Tag(item), rating);
        EXPECT_EQ(item->shortcut(), QKeySequence(QString::number(rating)));
    }
    EXPECT_EQ(Tag(Item("miNoRate")), 0);
    const QList<QAction *> adjustBar = Part<QToolBar>("AdjustToolbar")->actions();
    EXPECT_TRUE(adjustBar.contains(Item("miSave")));
    EXPECT_TRUE(adjustBar.contains(Item("miSaveAs")));
    EXPECT_EQ(Item("miSaveAs")->iconText(), QStringLiteral("Save As"));
    EXPECT_FALSE(Item("miSave")->isEnabled());
    EXPECT_TRUE(Item("miSaveAs")->isEnabled());
    // Adjust item tags match the page indices the adjust tests expect, Home 0 up to Resize 5.
    for (int page = 0; page <= 5; ++page) {
        const char *names[] = {"miAdjustHome", "miAdjustBrightness", "miAdjustColor",
                               "miAdjustCrop", "miAdjustRotate", "miAdjustResize"};
        EXPECT_EQ(Tag(Item(names[page])), page);
    }
}

TEST_F(MainFormTest, EachModeShowsItsPageItsToolbarAndSetsTheRateSubmenu)
{
    struct Case {
        const char *item;
        int page;
        bool ratingBar, adjustBar;
    };
    const Case cases[] = {
        {"TBXItem3", 0, true, false},
        {"TBXItem1", 1, false, true},
        {"TBXItem2", 2, false, false},
        {"TBXItem3", 0, true, false},
    };
    // The third mode's item is hidden, yet it can still be triggered.
    EXPECT_FALSE(Item("TBXItem2")->isVisible());
    for (const Case &c : cases) {
        Item(c.item)->trigger();
        EXPECT_EQ(Part<QStackedWidget>("pgMode")->currentIndex(), c.page);
        // isHidden rather than isVisible, because the window is not shown here and isVisible is
        // false for every child of an unshown window.
        EXPECT_EQ(!Part("RatingToolbar")->isHidden(), c.ratingBar) << c.item;
        EXPECT_EQ(!Part("AdjustToolbar")->isHidden(), c.adjustBar) << c.item;
        // The rate menu is enabled only in the rating mode.
        for (QAction *rate : Part<QMenu>("miImageRate")->actions())
            EXPECT_EQ(rate->isEnabled(), c.ratingBar) << c.item;
        int marked = 0;
        for (const char *mode : {"TBXItem3", "TBXItem1", "TBXItem2"})
            marked += Item(mode)->isChecked() ? 1 : 0;
        // Exactly one mode stays checked: the one last triggered.
        EXPECT_EQ(marked, 1);
        EXPECT_TRUE(Item(c.item)->isChecked());
    }
}

TEST_F(MainFormTest, TheDigitKeysRateOnlyInTheRatingMode)
{
    ShowActive();
    QSignalSpy rated(Item("miImageRate4"), &QAction::triggered);
    Item("TBXItem1")->trigger();
    QTest::keyClick(&Form, Qt::Key_4);
    // Rate items are disabled outside the rating mode, so the digit's shortcut does not fire.
    EXPECT_EQ(rated.count(), 0);
    Item("TBXItem3")->trigger();
    QTest::keyClick(&Form, Qt::Key_4);
    EXPECT_EQ(rated.count(), 1);
}

TEST_F(MainFormTest, ColorSchemesAreOfferedAndAthenIsChosenAtCreation)
{
    QStringList names;
    for (const QAction *item : SchemeItems())
        names << item->text();
    EXPECT_EQ(names, (QStringList{"Athen", "Nexos2", "Nexos3", "OfficeK", "Office2003"}));
    // Athen is checked at construction, without the window being shown.
    EXPECT_EQ(CheckedSchemes(), QStringList{"Athen"});
}

TEST_F(MainFormTest, ChoosingASchemeMarksOnlyItAndRedrawsMenusToolbarsAndDocks)
{
    ShowActive();
    const auto look = [&] {
        QList<QRgb> backgrounds; // right of the last menu or button
        for (const char *name : {"TBXDock1", "TBXDock4", "TBXToolbar1"}) {
            const QImage image = Part(name)->grab().toImage();
            // Sampled 6 pixels in from the right edge, at half height.
            backgrounds << image.pixel(image.width() - 6, image.height() / 2);
        }
        return backgrounds;
    };
    const QList<QRgb> athen = look();
    // The last scheme item is Office2003.
    SchemeItems().last()->trigger();
    EXPECT_EQ(CheckedSchemes(), QStringList{"Office2003"});
    const QList<QRgb> office2003 = look();
    for (int i = 0; i < athen.size(); ++i)
        EXPECT_NE(athen[i], office2003[i]) << i;
    QMenu *images = Part<QMenu>("miImages");
    images->popup(Form.mapToGlobal(QPoint(40, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(images));
    // The popup menu is sampled under Office2003, then again after switching back to Athen.
    const QRgb office2003Menu = images->grab().toImage().pixel(images->width() - 8, images->height() / 2);
    images->hide();
    SchemeItems().first()->trigger();
    images->popup(Form.mapToGlobal(QPoint(40, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(images));
    EXPECT_NE(images->grab().toImage().pixel(images->width() - 8, images->height() / 2), office2003Menu);
    images->hide();
}

TEST_F(MainFormTest, AltXClosesTheWindow)
{
    ShowActive();
    QTest::keyClick(&Form, Qt::Key_X, Qt::AltModifier);
    // Alt+X is the exit shortcut, so the window is hidden afterwards.
    EXPECT_FALSE(Form.isVisible());
}

TEST_F(MainFormTest, AboutShowsTheProductVersionAndLicence)
{
    QString product, version, licence;
    // Set before the trigger, since the About box is modal and the trigger returns only after it
    // is accepted.
    AnswerNextModal([&](QDialog &about) {
        product = about.findChild<QLabel *>(QStringLiteral("lbProduct"))->text();
        version = about.findChild<QLabel *>(QStringLiteral("lbVersion"))->text();
        licence = about.findChild<QLabel *>(QStringLiteral("lbLicence"))->text();
        about.accept();
    });
    Item("miAbout")->trigger();
    EXPECT_EQ(product, QStringLiteral("Glimmora"));
    EXPECT_TRUE(version.contains(QLatin1String(GlimmoraVersion))) << version.toStdString();
    EXPECT_TRUE(licence.contains(QLatin1String(GlimmoraLicence))) << licence.toStdString();
}

TEST_F(MainFormTest, FeedbackAndHomePageOpenTheConfiguredAddresses)
{
    TLinkCatcher catcher({"mailto", "https"});
    Item("miWriteUS")->trigger();
    Item("miWWWHomePage")->trigger();
    // One address per item, in the order the items were triggered.
    ASSERT_EQ(catcher.Opened.size(), 2);
    EXPECT_EQ(catcher.Opened[0], QUrl(QLatin1String(FeedbackMailLink)));
    EXPECT_EQ(catcher.Opened[1], QUrl(QLatin1String(HomePageAddress)));
}

// A change of scheme leaves the window's parts in its font, so the navigation toolbar keeps all
// its buttons in view at the pane's width.
TEST_F(MainFormTest, EverySchemeKeepsTheWindowsFontAndTheWholeNavigationToolbar)
{
    ShowActive();
    auto *toolbar = Part("NavigationDock")->findChild<QToolBar *>(QStringLiteral("TBXToolbar1"));
    ASSERT_NE(toolbar, nullptr);
    for (QAction *scheme : SchemeItems()) {
        scheme->trigger();
        // Lets the scheme change take effect before the buttons are checked.
        QApplication::processEvents();
        for (const char *name : {"miTreeView", "miListView", "miBack", "miForward", "miFolderUp"}) {
            QWidget *button = toolbar->widgetForAction(Item(name));
            ASSERT_NE(button, nullptr) << name;
            EXPECT_TRUE(button->isVisible()) << scheme->text().toStdString() << " " << name;
            // Each button must use the window's font in every scheme.
            EXPECT_EQ(button->font(), Form.font()) << scheme->text().toStdString() << " " << name;
        }
    }
}
