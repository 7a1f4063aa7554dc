#pragma once

// A horizontal gradient bar with a marker the user drags to pick a whole number in a range. The
// bar shades from StartColor at Minimum to EndColor at Maximum.

#include <QColor>
#include <QWidget>

class TGradientGauge : public QWidget {
    Q_OBJECT
public:
    static constexpr int BarWidth = 150;

    TGradientGauge(int minimum, int maximum, QColor startColor, QColor endColor, QWidget *parent = nullptr);

    int Minimum() const { return FMinimum; }
    int Maximum() const { return FMaximum; }
    int Value() const { return FValue; }
    // Moves the marker and emits Changed. A value outside the range, or equal to the current
    // one, is ignored.
    void SetValue(int value);

    QSize sizeHint() const override;

signals:
    void Changed(int value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int FMinimum;
    int FMaximum;
    int FValue;
    QColor FStartColor;
    QColor FEndColor;

    QRect BarRect() const;
    int MarkerX() const;
    int ValueAt(int x) const;
};
