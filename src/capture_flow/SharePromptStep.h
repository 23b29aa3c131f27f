#pragma once

#include "CaptureManager.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <qqmlintegration.h>

class Clock;

// The share prompt that ends the capture panel: the saved design's link to copy or share,
// and "Done". After a copy the button reads "Copied" for 2 s; every copy schedules its own
// reset, and a later copy does not move an earlier one's.
class SharePromptStep : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CaptureManager *captureManager READ captureManager WRITE setCaptureManager NOTIFY captureManagerChanged)
    Q_PROPERTY(bool hasLink READ hasLink NOTIFY savedChanged)
    Q_PROPERTY(QUrl shareURL READ shareURL NOTIFY savedChanged)
    Q_PROPERTY(QString savedName READ savedName NOTIFY savedChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY savedChanged)
    Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged)
    Q_PROPERTY(QString copyText READ copyText NOTIFY copiedChanged)
    Q_PROPERTY(QString copySymbol READ copySymbol NOTIFY copiedChanged)

public:
    static constexpr int copiedDurationMs = 2000;

    // On the system clock.
    explicit SharePromptStep(QObject *parent = nullptr);
    explicit SharePromptStep(Clock &clock, QObject *parent = nullptr);

    CaptureManager *captureManager() const { return m_manager; }
    void setCaptureManager(CaptureManager *manager);
    bool hasLink() const;
    QUrl shareURL() const;
    QString savedName() const;
    QString subtitle() const;
    bool copied() const { return m_copied; }
    QString copyText() const;
    QString copySymbol() const;

    // Puts the link on the clipboard and shows "Copied".
    Q_INVOKABLE void copyLink();
    // Shows "Copied" for 2 s (the share menu copies by itself).
    Q_INVOKABLE void showCopied();
    // Ends the flow; after own work the library opens the project at the new item.
    Q_INVOKABLE void done();

Q_SIGNALS:
    void captureManagerChanged();
    void savedChanged();
    void copiedChanged();

private:
    void setCopied(bool copied);
    static QCoro::Task<> resetCopied(QPointer<SharePromptStep> self, Clock *clock);

    Clock *m_clock;
    QPointer<CaptureManager> m_manager;
    bool m_copied = false;
};
