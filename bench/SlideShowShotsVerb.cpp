// glimmora-bench slideshowshots FROM TO OUTDIR: pictures of the full-screen view showing FROM, and
// of frames of transitions from FROM to TO half-way through, taken from the screen (run under a
// display, e.g. xvfb-run -s "-screen 0 1280x720x24"). Written as PNG files into OUTDIR.
#include "BenchSupport.h"
#include "BenchVerb.h"

#include "FullScreen.h"
#include "ImageView.h"
#include "ImageViewFrame.h"
#include "PictureError.h"
#include "TransitionView.h"

#include <QDir>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <exception>

namespace {

// The window as the screen shows it.
void Shoot(QWidget &window, const QString &file)
{
    QTest::qWait(50);
    QPixmap shot = window.screen()->grabWindow(window.winId());
    if (shot.isNull())
        shot = window.grab();
    if (!shot.save(file))
        throw EPictureError("cannot write " + file.toStdString());
}

void Load(TImageViewFrame &frame, const std::string &path)
{
    frame.LoadPicture(QString::fromStdString(path));
    frame.WaitForPicture();
}

// Frames of transitions half-way from what the frame shows to the picture at path.
void ShootTransitions(QWidget &window, TImageViewFrame &frame, const std::string &path, const QDir &out)
{
    // As during a slide show: no toolbar, fitted pictures.
    frame.Toolbar()->hide();
    frame.ImageView()->SetAutoFit(true);
    QTest::qWait(50);
    TTransitionView cover(frame.ImageView()->viewport());
    qint64 now = 0;
    cover.SetClock([&now] { return now; });
    const QImage from = cover.Capture();
    Load(frame, path);
    for (TTransitionEffect effect : {TTransitionEffect::iettCrossDissolve, TTransitionEffect::iettLeftRight2,
                                     TTransitionEffect::iettMoveLeftRight2, TTransitionEffect::iettRandomBoxes,
                                     TTransitionEffect::iettCenterZoom1}) {
        now = 0;
        cover.Run(from, effect, 800);
        now = 400;
        cover.update();
        const QString name = QString::fromLatin1(TransitionEffectName(effect) + 4).toLower();
        Shoot(window, out.filePath(QStringLiteral("transition-%1.png").arg(name)));
        cover.Stop();
    }
}

int SlideShowShots(const std::vector<std::string> &args)
{
    if (args.size() != 3)
        throw EPictureError("slideshowshots needs FROM TO OUTDIR");
    const TBenchApplication application;
    const QDir out(QString::fromStdString(args[2]));

    // The frame in a stand-in for the main window's picture pane, taken full screen from there.
    QWidget pane;
    auto *frame = new TImageViewFrame;
    (new QVBoxLayout(&pane))->addWidget(frame);
    pane.show();
    Load(*frame, args[0]);
    TFullScreen fullScreen(*frame, nullptr);
    std::exception_ptr failure;
    QTimer::singleShot(0, [&] { // inside the full-screen view's wait
        try {
            TFullScreenForm &window = *fullScreen.FullScreenWindow();
            if (!QTest::qWaitForWindowExposed(&window))
                throw EPictureError("the full-screen window was not shown");
            Shoot(window, out.filePath("fullscreen-view.png"));
            ShootTransitions(window, *frame, args[1], out);
        } catch (...) {
            failure = std::current_exception();
        }
        fullScreen.CloseFullScreen();
    });
    fullScreen.EnterFullScreen();
    if (failure)
        std::rethrow_exception(failure);
    return 0;
}

} // namespace

GLIMMORA_BENCH_VERB(slideshowshots, "slideshowshots", "FROM TO OUTDIR", SlideShowShots);
