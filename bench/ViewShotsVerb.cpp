// glimmora-bench viewshots IN OUTDIR: pictures of the image view frame showing IN fitted and at
// 200 %, and of the print dialog for it, written as PNG files into OUTDIR (for the README; run
// under a display, e.g. xvfb-run).
#include "BenchVerb.h"

#include "ImageView.h"
#include "ImageViewFrame.h"
#include "PrintDialog.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTest>

namespace {

void Save(QWidget &widget, const QString &file)
{
    QCoreApplication::processEvents();
    if (!widget.grab().save(file))
        throw EPictureError("cannot write " + file.toStdString());
}

int ViewShots(const std::vector<std::string> &args)
{
    if (args.size() != 2)
        throw EPictureError("viewshots needs IN and OUTDIR");
    int argc = 1;
    char name[] = "glimmora-bench";
    char *argv[] = {name, nullptr};
    QApplication application(argc, argv);
    const QDir out(QString::fromStdString(args[1]));

    TImageViewFrame frame;
    frame.resize(900, 640);
    frame.show();
    if (!QTest::qWaitForWindowExposed(&frame))
        throw EPictureError("the frame was not shown");
    frame.LoadPicture(QString::fromStdString(args[0]));
    frame.WaitForPicture();
    Save(frame, out.filePath("image-view-fitted.png"));

    frame.Items().miImageSizes[5]->trigger(); // "200%"
    Save(frame, out.filePath("image-view-200.png"));

    TPrintDialog dialog(frame.ImageView()->Picture(), &frame);
    dialog.resize(820, 600);
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        throw EPictureError("the print dialog was not shown");
    Save(dialog, out.filePath("print-dialog.png"));
    return 0;
}

} // namespace

GLIMMORA_BENCH_VERB(viewshots, "viewshots", "IN OUTDIR", ViewShots);
