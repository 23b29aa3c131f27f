#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Where the judgment screens load a design's picture from: the backend project's
// authenticated storage path of the "screenshots" bucket, read as the signed-in user.
class JudgmentImages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit JudgmentImages(QObject *parent = nullptr);

    // "<project>/storage/v1/object/authenticated/screenshots/<path>"; empty for no path.
    Q_INVOKABLE static QUrl screenshotURL(const QString &screenshotPath);
    static QUrl screenshotURL(const QUrl &projectURL, const QString &screenshotPath);
};
