#pragma once

// Stands in for the user's default programs: takes every link of the schemes it is set up for.

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

class TLinkCatcher : public QObject {
    Q_OBJECT
public:
    explicit TLinkCatcher(const QStringList &schemes)
        : Schemes(schemes)
    {
        for (const QString &scheme : Schemes)
            QDesktopServices::setUrlHandler(scheme, this, "Open");
    }
    ~TLinkCatcher() override
    {
        for (const QString &scheme : Schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    QList<QUrl> Opened;

public slots:
    void Open(const QUrl &url) { Opened.append(url); }

private:
    QStringList Schemes;
};
