#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

// The global capture shortcut for views: the chosen preset's keys as this desktop writes them
// ("Super+Shift+T"), kept current when the preset changes.
class CaptureShortcut : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString keysText READ keysText NOTIFY keysTextChanged)

public:
    explicit CaptureShortcut(QObject *parent = nullptr);

    QString keysText() const;

Q_SIGNALS:
    void keysTextChanged();
};
