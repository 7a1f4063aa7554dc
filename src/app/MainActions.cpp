/*
 * Creates each command of the main window once, as a QAction owned by the given object, and puts
 * those same actions into the menu bar and toolbars, so enabling, checking or hiding one action
 * shows everywhere it appears. The small helpers create an action with its object name and tag,
 * then add a hint, an icon or checkability. Each returns the action, so the calls nest inside the
 * constructor's initializer list. The constructor then sets the states that differ from a fresh
 * action. The Fill functions only arrange actions that already exist, so they need a constructed
 * TMainActions. FillMenuBar hands back the Rate and Color scheme submenus so the window can reach
 * them later.
 */
#include "MainActions.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace {

// The tag goes into the action's data, where Tag reads it back; an action made without a tag
// carries 0.
QAction *Command(QObject *owner, const char *name, const QString &text, int tag = 0)
{
    auto *item = new QAction(text, owner);
    item->setObjectName(QLatin1String(name));
    item->setData(tag);
    return item;
}

// One text serves both as the tooltip and as the status bar message.
QAction *WithHint(QAction *item, const QString &hint)
{
    item->setToolTip(hint);
    item->setStatusTip(hint);
    return item;
}

// The icon name picks a file from the Qt resources: "rating" gives ":/icons/rating.svg".
QAction *WithIcon(QAction *item, const char *icon)
{
    item->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon))));
    return item;
}

QAction *Checkable(QAction *item)
{
    item->setCheckable(true);
    return item;
}

} // namespace

// Every action has the owner as its QObject parent, so the owner destroys them; the struct only
// holds raw pointers. Members are initialized in the header's declaration order, which puts
// ModeGroup before ModeItems. The mode items' tags 0, 1, 2 are their page positions, and the
// object names are used as they stand.
TMainActions::TMainActions(QObject *owner)
    : miSave(Command(owner, "miSave", QObject::tr("Save")))
    , miSaveAs(Command(owner, "miSaveAs", QObject::tr("Save as...")))
    , miExit(Command(owner, "miExit", QObject::tr("Exit")))
    , miImageRate{Command(owner, "miImageRate1", QObject::tr("Rate to One"), 1),
                  Command(owner, "miImageRate2", QObject::tr("Rate to Two"), 2),
                  Command(owner, "miImageRate3", QObject::tr("Rate to Three"), 3),
                  Command(owner, "miImageRate4", QObject::tr("Rate to Four"), 4),
                  Command(owner, "miImageRate5", QObject::tr("Rate to Five"), 5)}
    , miNoRate(Command(owner, "miNoRate", QObject::tr("No rate"), 0))
    , miPrintImage(Command(owner, "miPrintImage", QObject::tr("Print Image")))
    , miPrintThumbnails(Command(owner, "miPrintThumbnails", QObject::tr("Print Thumbnails")))
    , miWriteUS(Command(owner, "miWriteUS", QObject::tr("Send Feedback")))
    , miWWWHomePage(Command(owner, "miWWWHomePage", QObject::tr("WWW Home Page")))
    , miAbout(Command(owner, "miAbout", QObject::tr("About")))
    , ModeGroup(new QActionGroup(owner))
    , ModeItems{WithIcon(Checkable(Command(owner, "TBXItem3", QObject::tr("Rating"), 0)), "rating"),
                WithIcon(WithHint(Checkable(Command(owner, "TBXItem1", QObject::tr("Adjust"), 1)),
                                  QObject::tr("Edit picture")),
                         "adjust"),
                WithIcon(Checkable(Command(owner, "TBXItem2", QObject::tr("Comment"), 2)), "comment")}
    , AdjustPages{Command(owner, "miAdjustHome", QObject::tr("Home"), 0),
                  WithHint(Command(owner, "miAdjustBrightness", QObject::tr("Brightness and Contrast"), 1),
                           QObject::tr("Brightness and Contrast")),
                  WithHint(Command(owner, "miAdjustColor", QObject::tr("Color"), 2), QObject::tr("Color")),
                  WithHint(Command(owner, "miAdjustCrop", QObject::tr("Crop"), 3), QObject::tr("Crop")),
                  WithHint(Command(owner, "miAdjustRotate", QObject::tr("Rotate and Flip"), 4),
                           QObject::tr("Rotate and Flip")),
                  WithHint(Command(owner, "miAdjustResize", QObject::tr("Resize"), 5), QObject::tr("Resize"))}
    , miTreeView(WithIcon(WithHint(Checkable(Command(owner, "miTreeView", QObject::tr("Tree"))),
                                   QObject::tr("Tree view")),
                          "tree"))
    , miListView(WithIcon(WithHint(Checkable(Command(owner, "miListView", QObject::tr("List"))),
                                   QObject::tr("List View")),
                          "list"))
    , miBack(WithIcon(Command(owner, "miBack", QObject::tr("Back")), "back"))
    , miForward(WithIcon(Command(owner, "miForward", QObject::tr("Forward")), "forward"))
    , miFolderUp(WithIcon(WithHint(Command(owner, "miFolderUp", QObject::tr("Up")), QObject::tr("Folder Up")), "up"))
{
    miSave->setIconText(QObject::tr("Save"));
    miSaveAs->setIconText(QObject::tr("Save As"));
    miSave->setEnabled(false); // nothing to save until a picture is adjusted
    miExit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
    // The tags 1 to 5 give each rating both its toolbar caption and its key. Tag 3 gives the
    // caption "3" and the key Qt::Key_0 + 3, which is Qt::Key_3 because Qt numbers the digit keys
    // one after another. "No rate" gets no key.
    for (QAction *rate : miImageRate) {
        rate->setIconText(QString::number(Tag(rate)));
        rate->setShortcut(QKeySequence(Qt::Key_0 + Tag(rate)));
    }
    // Hidden, but the action is still added to the Images menu.
    miPrintThumbnails->setVisible(false);
    // A QActionGroup is exclusive by default, so checking one mode unchecks the others. None is
    // checked here; the window marks one later.
    for (QAction *mode : ModeItems)
        ModeGroup->addAction(mode);
    // The Comment button is hidden, though its page still exists at position 2.
    ModeItems[2]->setVisible(false);
    // Starts checked to match the list page, which the window shows first.
    miListView->setChecked(true);
    miBack->setEnabled(false);
    miForward->setEnabled(false);
}

// Data that was never set converts to 0.
int Tag(const QAction *item)
{
    return item->data().toInt();
}

TMainMenus FillMenuBar(QMenuBar &menuBar, const TMainActions &actions)
{
    QMenu *file = menuBar.addMenu(QObject::tr("File"));
    file->setObjectName(QStringLiteral("miFile"));
    file->addActions({actions.miSave, actions.miSaveAs});
    file->addSeparator();
    file->addAction(actions.miExit);

    QMenu *images = menuBar.addMenu(QObject::tr("Images"));
    images->setObjectName(QStringLiteral("miImages"));
    QMenu *rate = images->addMenu(QObject::tr("Rate"));
    rate->setObjectName(QStringLiteral("miImageRate"));
    // The reverse iteration lists "Rate to Five" at the top, down to "Rate to One".
    for (auto item = actions.miImageRate.rbegin(); item != actions.miImageRate.rend(); ++item)
        rate->addAction(*item);
    rate->addSeparator();
    rate->addAction(actions.miNoRate);
    images->addSeparator();
    images->addActions({actions.miPrintImage, actions.miPrintThumbnails});

    QMenu *options = menuBar.addMenu(QObject::tr("Options"));
    options->setObjectName(QStringLiteral("miOptions"));
    // Left empty here; the window adds the schemes at run time.
    QMenu *colorScheme = options->addMenu(QObject::tr("Color scheme"));
    colorScheme->setObjectName(QStringLiteral("miColorScheme"));

    QMenu *help = menuBar.addMenu(QObject::tr("Help"));
    help->setObjectName(QStringLiteral("TBXSubmenuItem1"));
    help->addActions({actions.miWriteUS, actions.miWWWHomePage});
    help->addSeparator();
    help->addAction(actions.miAbout);
    return {rate, colorScheme};
}

void FillNavigationToolbar(QToolBar &toolbar, const TMainActions &actions)
{
    toolbar.addActions({actions.miTreeView, actions.miListView});
    toolbar.addSeparator();
    toolbar.addActions({actions.miBack, actions.miForward, actions.miFolderUp});
}

void FillModeToolbar(QToolBar &toolbar, const TMainActions &actions)
{
    for (QAction *mode : actions.ModeItems)
        toolbar.addAction(mode);
}

// The rating toolbar runs 1 to 5 in ascending order, the opposite of the menu.
void FillRatingToolbar(QToolBar &toolbar, const TMainActions &actions)
{
    for (QAction *rate : actions.miImageRate)
        toolbar.addAction(rate);
}

void FillAdjustToolbar(QToolBar &toolbar, const TMainActions &actions)
{
    toolbar.addAction(actions.AdjustPages[0]);
    toolbar.addSeparator();
    for (std::size_t page = 1; page < actions.AdjustPages.size(); ++page)
        toolbar.addAction(actions.AdjustPages[page]);
    toolbar.addSeparator();
    // These are the same save actions as in the File menu, so both places share one enabled state.
    toolbar.addActions({actions.miSave, actions.miSaveAs});
}
