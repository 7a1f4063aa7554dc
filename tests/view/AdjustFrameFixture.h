#pragma once

// A real adjust frame bound to a real image view, side by side in a shown window, with helpers
// to drive its controls and to wait for its preview.

#include "AdjustImageFrame.h"
#include "ImageView.h"

#include <QHBoxLayout>
#include <QSignalSpy>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cmath>

// Smooth ramps, every pixel different from its neighbours.
inline QImage RampPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x + y) % 200 + 30));
    return picture;
}

class AdjustFrameFixture : public testing::Test {
protected:
    QWidget Window;
    TImageView *View = new TImageView(&Window);
    TAdjustImageFrame *Frame = new TAdjustImageFrame(&Window);

    void SetUp() override
    {
        auto *row = new QHBoxLayout(&Window);
        row->addWidget(View, 1);
        row->addWidget(Frame);
        Frame->setFixedWidth(248);
        Window.resize(800, 500);
        Window.show();
        Frame->BindView(View);
    }

    void ShowPicture(const QImage &picture, const TPictureParams &params = {})
    {
        View->SetPicture(picture);
        Frame->NewPicture(params);
    }

    template <typename Widget>
    Widget *Control(const char *name) const
    {
        auto *widget = Frame->findChild<Widget *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    void SetBox(const char *name, int value) { Control<QSpinBox>(name)->setValue(value); }

    // Waits for the preview the last change scheduled.
    void WaitForPreview()
    {
        QSignalSpy previewed(Frame, &TAdjustImageFrame::Previewed);
        ASSERT_TRUE(previewed.wait(10000)) << "no preview came";
    }

    // The viewport point that the view takes for the picture point (x, y).
    QPoint ViewportPoint(int x, int y) const
    {
        const QPointF exact = View->PictureOrigin() + QPointF(x, y) * View->Scale();
        for (int dx : {0, -1, 1})
            for (int dy : {0, -1, 1}) {
                const QPoint point(int(std::floor(exact.x())) + dx, int(std::floor(exact.y())) + dy);
                const QPointF back = View->ViewToPicture(point);
                if (std::lround(back.x()) == x && std::lround(back.y()) == y)
                    return point;
            }
        ADD_FAILURE() << "no viewport point for " << x << ", " << y;
        return {};
    }
};
