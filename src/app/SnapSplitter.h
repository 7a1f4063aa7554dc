#pragma once

// A splitter between two panes whose bar carries a cream snap button: a click on the button
// folds one pane away, the next brings it back at the size it had.

#include <QSplitter>

class TSnapSplitter : public QSplitter {
    Q_OBJECT
public:
    // foldingPane: 0 or 1, the pane the snap button folds. Add the two panes, then set their sizes.
    TSnapSplitter(Qt::Orientation orientation, int foldingPane, QWidget *parent = nullptr);

    void Snap();
    bool IsFolded() const;
    int FoldingPane() const { return Folding; }

protected:
    QSplitterHandle *createHandle() override;

private:
    int Folding;
    int UnfoldedSize = 0;
};

class TSnapHandle : public QSplitterHandle {
    Q_OBJECT
public:
    TSnapHandle(Qt::Orientation orientation, TSnapSplitter *parent);

    // The snap button, in the handle's coordinates.
    QRect ButtonRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TSnapSplitter *Owner;
    bool PressedOnButton = false;
};
