#pragma once

#include "CancelToken.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <qqmlintegration.h>

class Clock;

// Copies a palette colour: its hex in upper case goes on the clipboard and `copiedHex` holds the
// hex as stored for 1.6 s. Each copy's own timer clears it only if it still holds that hex, so
// an earlier copy never cuts a later one short.
class CopyHexController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString copiedHex READ copiedHex NOTIFY copiedHexChanged)

public:
    static constexpr int feedbackMs = 1600;

    explicit CopyHexController(QObject *parent = nullptr);
    ~CopyHexController() override;

    // Tests pass a manual clock; the system clock otherwise.
    void setClock(Clock *clock) { m_clock = clock; }

    QString copiedHex() const { return m_copiedHex; }
    Q_INVOKABLE void copy(const QString &hex);

Q_SIGNALS:
    void copiedHexChanged();

private:
    static QCoro::Task<> clearLater(QPointer<CopyHexController> self, Clock *clock, CancelToken life, QString hex);
    void setCopiedHex(const QString &hex);

    Clock *m_clock;
    CancelToken m_life = CancelToken::create();
    QString m_copiedHex;
};
