/*
 * Checks TImageViewFrame: how a loaded picture is zoomed, whether fit mode is on and what the size
 * caption shows, the toolbar items with their captions, hints, shortcuts and tags, the popup menu
 * that mirrors the toolbar, keyboard shortcuts including those for the slide show, JPEGs shown
 * reduced and then in full, unreadable files and printing. The fixture shows a 640x480 frame and
 * writes gradient pictures of the sizes a test asks for into a temporary folder, so fit zoom is
 * computed against a real window size.
 */
#include "ImageViewFrame.h"

#include "ImageView.h"
#include "PictureError.h"
#include "PrintDialog.h"
#include "ViewTestPictures.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace {

class ImageViewFrameTest : public testing::Test {
protected:
    QTemporaryDir Folder;
    TImageViewFrame Frame;

    void SetUp() override
    {
        Frame.resize(640, 480);
        Frame.show();
        // The frame must be shown and exposed, so the view has its real size when the fit zoom is
        // computed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame));
    }

    QString Picture(const QString &name, int width, int height)
    {
        const QString path = Folder.filePath(name);
        // EXPECT rather than ASSERT, because the helper returns a value; the path is returned even
        // if writing failed.
        EXPECT_TRUE(Gradient(width, height).save(path));
        return path;
    }

    QString SizeCaption() const { return Frame.Items().miImageSize->text(); }
    double Zoom() const { return Frame.ImageView()->Zoom(); }
    QAction *SizeEntry(const char *caption) const
    {
        for (QAction *entry : Frame.Items().miImageSizes)
            if (entry->text() == QLatin1String(caption))
                return entry;
        // A caption not found in the size submenu is recorded as a failure naming it, and nullptr
        // is returned.
        ADD_FAILURE() << caption;
        return nullptr;
    }
};

TEST_F(ImageViewFrameTest, SmallerPictureIsShownAtOneHundredPercent)
{
    Frame.LoadPicture(Picture("small.png", 200, 150));
    EXPECT_EQ(Frame.PicturePath(), Folder.filePath("small.png"));
    // 200x150 fits into the window, so it stays at 100% and the caption shows the percentage,
    // while fit mode stays on.
    EXPECT_DOUBLE_EQ(Zoom(), 100);
    EXPECT_EQ(SizeCaption(), "100%");
    EXPECT_TRUE(Frame.FitMode());
    EXPECT_EQ(Frame.Params().width, 200);
}

TEST_F(ImageViewFrameTest, LargerPictureIsFitted)
{
    Frame.LoadPicture(Picture("wide.png", 2000, 300));
    // 2000 pixels do not fit into 640, so the zoom is the fit zoom, below 100, and the caption
    // reads Fit.
    EXPECT_EQ(SizeCaption(), "Fit");
    EXPECT_DOUBLE_EQ(Zoom(), Frame.ImageView()->FitZoom());
    EXPECT_LT(Zoom(), 100);
}

TEST_F(ImageViewFrameTest, ChosenZoomSurvivesResizingUntilTheNextPicture)
{
    Frame.LoadPicture(Picture("first.png", 2000, 1500));
    // The spy starts after the load, so it counts only the change made by choosing 200%.
    QSignalSpy fitModeChanged(&Frame, &TImageViewFrame::OnFitModeChange);
    SizeEntry("200%")->trigger();
    EXPECT_DOUBLE_EQ(Zoom(), 200);
    EXPECT_EQ(SizeCaption(), "200%");
    EXPECT_FALSE(Frame.FitMode());
    EXPECT_EQ(fitModeChanged.count(), 1);

    Frame.resize(500, 400);
    // With fit mode off, resizing keeps the chosen zoom.
    EXPECT_DOUBLE_EQ(Zoom(), 200);
    EXPECT_EQ(SizeCaption(), "200%");

    Frame.LoadPicture(Picture("next.png", 1800, 1200));
    // The next picture turns fit mode back on and is fitted again.
    EXPECT_TRUE(Frame.FitMode());
    EXPECT_EQ(SizeCaption(), "Fit");
    EXPECT_DOUBLE_EQ(Zoom(), Frame.ImageView()->FitZoom());
}

TEST_F(ImageViewFrameTest, ToolbarFitFitsOnceWithoutChangingFitMode)
{
    Frame.LoadPicture(Picture("photo.png", 2000, 1500));
    SizeEntry("50%")->trigger();
    // The toolbar's Fit fits once, but fit mode stays off as 50% left it, so a later resize keeps
    // the zoom that was fitted.
    Frame.Items().miImageFit->trigger();
    const double fitted = Zoom();
    EXPECT_DOUBLE_EQ(fitted, Frame.ImageView()->FitZoom());
    EXPECT_EQ(SizeCaption(), "Fit");
    EXPECT_FALSE(Frame.FitMode());

    Frame.resize(400, 300);
    EXPECT_DOUBLE_EQ(Zoom(), fitted);
}

TEST_F(ImageViewFrameTest, SizeSubmenuFitReturnsToAutomaticFitting)
{
    Frame.LoadPicture(Picture("photo.png", 2000, 1500));
    SizeEntry("400%")->trigger();
    QSignalSpy fitModeChanged(&Frame, &TImageViewFrame::OnFitModeChange);
    // Fit in the size submenu turns fit mode on, with a single signal, and later resizes fit
    // again.
    SizeEntry("Fit")->trigger();
    EXPECT_TRUE(Frame.FitMode());
    EXPECT_EQ(SizeCaption(), "Fit");
    EXPECT_EQ(fitModeChanged.count(), 1);
    Frame.resize(400, 300);
    EXPECT_DOUBLE_EQ(Zoom(), Frame.ImageView()->FitZoom());
}

TEST_F(ImageViewFrameTest, MouseZoomShowsTheRoundedZoomAndKeepsFitMode)
{
    Frame.LoadPicture(Picture("small.png", 200, 150));
    QWidget *viewport = Frame.ImageView()->viewport();
    // An angle delta of 120 is one wheel notch; from 100% it gives 141.42, that is 100 times the
    // square root of two, shown rounded as 141%.
    QWheelEvent wheel(QPointF(100, 100), viewport->mapToGlobal(QPointF(100, 100)), {}, {0, 120}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &wheel);
    EXPECT_NEAR(Zoom(), 141.42, 0.01);
    EXPECT_EQ(SizeCaption(), "141%");
    // Zooming with the wheel leaves fit mode as it was.
    EXPECT_TRUE(Frame.FitMode());
}

TEST(ZoomCaptionTest, RoundsHalvesToTheEvenNeighbour)
{
    // Halves go to the even neighbour: 141.5 becomes 142 and 142.5 stays 142, 12.5 becomes 12, and
    // 99.96 rounds up to 100.
    const std::pair<double, const char *> cases[] = {
        {141.4, "141%"}, {141.5, "142%"}, {142.5, "142%"}, {99.96, "100%"}, {12.5, "12%"}, {1600, "1600%"},
    };
    for (const auto &[zoom, caption] : cases)
        EXPECT_EQ(ZoomCaption(zoom), caption) << zoom;
}

struct TItemCase {
    // A pointer to a QAction member of TImageViewItems, so one table can name each item and the
    // loop below reads it from the frame.
    QAction *TImageViewItems::*item;
    const char *caption;
    const char *hint;
    const char *shortcut;
    int tag;
};

TEST_F(ImageViewFrameTest, ToolbarItemsCarryTheirCaptionsHintsShortcutsAndTags)
{
    const TItemCase cases[] = {
        {&TImageViewItems::miFullScreen, "Full Screen", "Show image full screen", "", 0},
        {&TImageViewItems::miImageFit, "Fit", "Fit image into window", "", 0},
        {&TImageViewItems::miImageSize, "Fit", "Zoom image", "", 0},
        {&TImageViewItems::miFirstPicture, "First Picture", "Go to the first picture", "Home", 1},
        {&TImageViewItems::miPrevPicture, "Previous Picture", "Go to the previous picture", "Left", 1},
        {&TImageViewItems::miNextPicture, "Next Picture", "Go to the next picture", "Right", 1},
        {&TImageViewItems::miLastPicture, "Last Picture", "Go to the last picture", "End", 1},
        {&TImageViewItems::miRotate90, "+90", "Rotate left", "", 0},
        {&TImageViewItems::miRotate90m, "-90", "Rotate right", "", 0},
        {&TImageViewItems::miSlideShow, "Slide Show", "Start Slide Show", "", 0},
        {&TImageViewItems::miWallPaper, "Set Wallpaper", "Set image as Wallpaper", "", 0},
        {&TImageViewItems::miHideToolbar, "Hide toolbar", "Hide toolbar", "", 1},
        {&TImageViewItems::miEsc, "Esc", "", "Esc", 2},
    };
    for (const TItemCase &expected : cases) {
        // .* reads the member the case names from the frame's items.
        const QAction *item = Frame.Items().*expected.item;
        EXPECT_EQ(item->text(), expected.caption);
        EXPECT_EQ(item->statusTip(), expected.hint) << expected.caption;
        // An empty shortcut string gives an empty QKeySequence, which matches items that have no
        // shortcut.
        EXPECT_EQ(item->shortcut(), QKeySequence(QLatin1String(expected.shortcut))) << expected.caption;
        // The tag is kept in the action's data.
        EXPECT_EQ(item->data().toInt(), expected.tag) << expected.caption;
    }
    EXPECT_TRUE(Frame.Items().miSlideShow->isCheckable());
}

TEST_F(ImageViewFrameTest, SizeSubmenuHoldsTheZoomsWithOneHundredAsDefault)
{
    QStringList captions;
    QList<int> tags;
    for (const QAction *entry : Frame.Items().miImageSizes) {
        captions << entry->text();
        tags << entry->data().toInt();
    }
    EXPECT_EQ(captions, QStringList({"Fit", "25%", "33%", "50%", "100%", "200%", "300%", "400%", "600%", "1600%"}));
    // The tags equal the percentages, and Fit has tag 0.
    EXPECT_EQ(tags, QList<int>({0, 25, 33, 50, 100, 200, 300, 400, 600, 1600}));
    EXPECT_EQ(Frame.Items().miImageSize->menu()->defaultAction(), SizeEntry("100%"));
}

TEST_F(ImageViewFrameTest, PopupMenuOffersExactlyTheToolbarsItems)
{
    // The popup menu holds the same actions in the same order as the toolbar, so an index on the
    // toolbar finds the same item in the menu.
    EXPECT_EQ(Frame.pm()->actions(), Frame.Toolbar()->actions());
    EXPECT_FALSE(Frame.Toolbar()->actions().contains(Frame.Items().miEsc));
    Frame.Items().miWallPaper->setEnabled(false);
    // Since the menu shares the action, disabling Set Wallpaper disables it in the menu too.
    EXPECT_FALSE(Frame.pm()->actions().at(Frame.Toolbar()->actions().indexOf(Frame.Items().miWallPaper))->isEnabled());
}

TEST_F(ImageViewFrameTest, ExtendedToolbarShowsTheTagOneItems)
{
    // Collects the tags of the toolbar items whose visibility equals the argument.
    const auto shownTags = [this](bool visible) {
        QList<int> tags;
        for (const QAction *item : Frame.Toolbar()->actions())
            if (item->isVisible() == visible)
                tags << item->data().toInt();
        return tags;
    };
    EXPECT_FALSE(Frame.ExtendedToolbar());
    // In the normal toolbar every hidden item carries tag 1.
    EXPECT_EQ(shownTags(false), QList<int>({1, 1, 1, 1, 1, 1, 1}));
    EXPECT_FALSE(Frame.Items().miNextPicture->isVisible());
    EXPECT_FALSE(Frame.Items().miHideToolbar->isVisible());

    Frame.SetExtendedToolbar(true);
    QCoreApplication::processEvents(); // the toolbar lays itself out again
    EXPECT_TRUE(Frame.ExtendedToolbar());
    EXPECT_TRUE(shownTags(false).isEmpty());
    // The extended toolbar hides nothing and gives First Picture a visible button.
    EXPECT_TRUE(Frame.Toolbar()->widgetForAction(Frame.Items().miFirstPicture)->isVisible());

    Frame.SetExtendedToolbar(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Frame.Toolbar()->widgetForAction(Frame.Items().miFirstPicture)->isVisible());
}

TEST_F(ImageViewFrameTest, EscIsNeverShownButItsKeyWorks)
{
    Frame.SetExtendedToolbar(true);
    // Esc gets no toolbar button and no menu entry, yet its shortcut still has to work.
    EXPECT_EQ(Frame.Toolbar()->widgetForAction(Frame.Items().miEsc), nullptr);
    EXPECT_FALSE(Frame.pm()->actions().contains(Frame.Items().miEsc));

    Frame.activateWindow();
    // Shortcuts reach only the active window, so the test waits for activation before pressing
    // keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame));
    QSignalSpy escaped(Frame.Items().miEsc, &QAction::triggered);
    QTest::keyClick(Frame.ImageView()->viewport(), Qt::Key_Escape);
    EXPECT_EQ(escaped.count(), 1);
}

TEST_F(ImageViewFrameTest, HiddenToolbarComesBackThroughThePopupMenu)
{
    Frame.SetExtendedToolbar(true);
    // The hide item is taken from the popup menu at the toolbar's index, as a user would reach it
    // with the toolbar gone.
    QAction *hide = Frame.pm()->actions().at(Frame.Toolbar()->actions().indexOf(Frame.Items().miHideToolbar));
    hide->trigger();
    EXPECT_FALSE(Frame.DockImages()->isVisible());
    // Triggering hides the dock that holds the toolbar and swaps the caption; triggering again
    // shows it and swaps the caption back.
    EXPECT_EQ(hide->text(), "Show Toolbar");

    hide->trigger();
    EXPECT_TRUE(Frame.DockImages()->isVisible());
    EXPECT_EQ(hide->text(), "Hide Toolbar");
}

TEST_F(ImageViewFrameTest, ShortcutsWorkWhileTheToolbarIsHidden)
{
    Frame.SetExtendedToolbar(true);
    // Hiding the toolbar must not switch off its shortcuts: Right still triggers Next Picture.
    Frame.miHideToolbarClick();
    Frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame));
    QSignalSpy next(Frame.Items().miNextPicture, &QAction::triggered);
    QTest::keyClick(Frame.ImageView()->viewport(), Qt::Key_Right);
    EXPECT_EQ(next.count(), 1);
}

TEST_F(ImageViewFrameTest, TheSlideShowKeysTakeOverWhileTheToolbarIsDisabled)
{
    Frame.SetExtendedToolbar(true);
    Frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame));
    const TImageViewItems &items = Frame.Items();
    QSignalSpy next(items.miNextPicture, &QAction::triggered);
    QSignalSpy escaped(items.miEsc, &QAction::triggered);
    QSignalSpy showNext(items.miSlideShowNext, &QAction::triggered);
    QSignalSpy showClose(items.miSlideShowClose, &QAction::triggered);
    QWidget *keys = Frame.ImageView()->viewport();
    QTest::keyClick(keys, Qt::Key_Right);
    QTest::keyClick(keys, Qt::Key_Escape);
    // With the toolbar enabled, Right and Escape go to the ordinary items and the slide show items
    // stay silent.
    EXPECT_EQ(next.count(), 1);
    EXPECT_EQ(escaped.count(), 1);
    EXPECT_EQ(showNext.count(), 0);

    // As during a slide show.
    Frame.Toolbar()->setEnabled(false);
    // With the toolbar disabled and the slide show items enabled, the same keys trigger the slide
    // show items while the ordinary counts stay at 1.
    for (QAction *item : Frame.pmSlideShow()->actions())
        item->setEnabled(true);
    QTest::keyClick(keys, Qt::Key_Right);
    QTest::keyClick(keys, Qt::Key_Escape);
    EXPECT_EQ(next.count(), 1);
    EXPECT_EQ(escaped.count(), 1);
    EXPECT_EQ(showNext.count(), 1);
    EXPECT_EQ(showClose.count(), 1);
}

TEST_F(ImageViewFrameTest, LargeJpegIsShownReducedThenInFull)
{
    QSignalSpy loaded(&Frame, &TImageViewFrame::PictureLoaded);
    Frame.LoadPicture(Picture("photo.jpg", 3000, 2000));
    // Right after loading, the reported size is already the full 3000x2000 and the caption reads
    // Fit, even though the full decode may still be running.
    EXPECT_EQ(Frame.ImageView()->PictureSize(), QSize(3000, 2000));
    EXPECT_EQ(SizeCaption(), "Fit");
    const double fitted = Zoom();

    // The wait is skipped if the signal already came during LoadPicture; otherwise it allows up to
    // 30 seconds.
    if (loaded.isEmpty()) {
        ASSERT_TRUE(loaded.wait(30000));
    }
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_FALSE(Frame.ImageView()->IsPreview());
    EXPECT_EQ(Frame.ImageView()->Picture().size(), QSize(3000, 2000));
    EXPECT_EQ(Frame.Params().width, 3000);
    // Swapping in the full picture keeps the zoom fitted for the reduced one.
    EXPECT_DOUBLE_EQ(Zoom(), fitted);
}

TEST_F(ImageViewFrameTest, TurnedJpegStandsUprightFromTheFirstFrame)
{
    const QString path = Picture("turned.jpg", 3000, 2000);
    TagOrientation(path, 6);
    Frame.LoadPicture(path);
    // With orientation 6 set, width and height are swapped from the first frame on, while the
    // parameters keep the width as stored.
    EXPECT_EQ(Frame.ImageView()->PictureSize(), QSize(2000, 3000));
    Frame.WaitForPicture();
    EXPECT_EQ(Frame.ImageView()->Picture().size(), QSize(2000, 3000));
    EXPECT_EQ(Frame.Params().width, 3000); // as stored
}

TEST_F(ImageViewFrameTest, NextPictureDropsTheEarlierFullDecode)
{
    QSignalSpy loaded(&Frame, &TImageViewFrame::PictureLoaded);
    Frame.LoadPicture(Picture("first.jpg", 3000, 2000));
    // The second load starts before the first JPEG's full decode can finish.
    Frame.LoadPicture(Picture("second.png", 300, 200));
    Frame.WaitForPicture();
    // qWait(0) delivers queued events, so a late result from the first picture would show here;
    // only one PictureLoaded may arrive, and the picture must be the second.
    QTest::qWait(0);
    EXPECT_EQ(Frame.ImageView()->Picture().size(), QSize(300, 200));
    EXPECT_EQ(Frame.Params().width, 300);
    EXPECT_EQ(loaded.count(), 1);
}

TEST_F(ImageViewFrameTest, UnreadablePictureThrowsAndTheFrameGoesOn)
{
    const QString broken = Folder.filePath("broken.jpg");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is not a picture");
    file.close();

    // The failed load throws EPictureError, and the next load still works and is shown at 100%.
    EXPECT_THROW(Frame.LoadPicture(broken), EPictureError);
    Frame.LoadPicture(Picture("good.png", 100, 80));
    EXPECT_EQ(Frame.ImageView()->PictureSize(), QSize(100, 80));
    EXPECT_EQ(SizeCaption(), "100%");
}

// Answers the print dialog, if one opens, with Cancel; tells whether one opened.
bool PrintDialogOpened(TImageViewFrame &frame)
{
    bool opened = false;
    // A zero-delay timer fires inside the print dialog's own event loop, where the dialog is the
    // active modal widget; if no dialog opens, the timer fires during processEvents below and
    // finds none.
    QTimer::singleShot(0, [&opened] {
        if (auto *dialog = qobject_cast<TPrintDialog *>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->reject();
        }
    });
    frame.miPrintImageClick();
    // processEvents makes sure the timer has fired before the function returns, since the lambda
    // refers to the local flag.
    QCoreApplication::processEvents();
    return opened;
}

TEST_F(ImageViewFrameTest, OnlyPicturesLargerThanOnePixelAreOfferedForPrinting)
{
    Frame.LoadPicture(Picture("dot.png", 1, 1));
    // A 1x1 picture opens no print dialog, while 2x1 does.
    EXPECT_FALSE(PrintDialogOpened(Frame));
    Frame.LoadPicture(Picture("line.png", 2, 1));
    EXPECT_TRUE(PrintDialogOpened(Frame));
}

} // namespace
