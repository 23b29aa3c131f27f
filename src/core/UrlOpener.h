#pragma once

#include <QCoroTask>
#include <QObject>
#include <QUrl>

#include <memory>

// Opens web pages and mail links with the desktop's own programs. Only http(s) links with a host
// and mailto links with no other fields than to, cc, bcc, subject and body are opened; anything
// else (file:, javascript:, a custom scheme, a relative address, a mail link that names an
// attachment) is refused and logged without its query or fragment, so no token in a link
// reaches the log.
//
//   UrlOpener::shared()->open(QUrl("https://vorla.example/ana"));
//
// open() does not wait for the desktop: where no program takes the link after all, the opener
// says so with linkNotOpened(), and the window the user is in shows the link to open by hand
// (UnopenedLinkNotice), so no caller needs a message of its own.
//
// Tests install a recording opener with setShared().
class UrlOpener : public QObject
{
    Q_OBJECT

public:
    ~UrlOpener() override = default;

    // True when the link was handed on; false when it was refused or nothing could open it
    // before the call returned. A later failure is told by linkNotOpened().
    bool open(const QUrl &url);
    // Opens the link and waits for the desktop's answer: true once a program took it; false
    // when the link was refused, no program could open it or the one that should failed. Where
    // the user must go on in a browser, a false answer is theirs to see, with the link, where
    // they asked for it: this open does not tell linkNotOpened().
    QCoro::Task<bool> openAwaitingAnswer(QUrl url);

    static bool isOpenable(const QUrl &url);

    // The application's opener: the desktop's browser and mail program unless replaced.
    static UrlOpener *shared();
    // Replaces the shared opener (tests); nullptr restores the desktop's.
    static void setShared(UrlOpener *opener);

Q_SIGNALS:
    // No program could open a link handed to open() (a link the opener refused is no such
    // link: it is logged only).
    void linkNotOpened(const QUrl &url);

protected:
    // Opens a link that passed the check.
    virtual bool openCheckedUrl(const QUrl &url) = 0;
    // The same, awaiting the desktop's answer; by default openCheckedUrl's.
    virtual QCoro::Task<bool> openCheckedUrlAwaited(QUrl url);

private:
    struct OpenOutcome;
    QCoro::Task<> openAndTell(QUrl url, std::shared_ptr<OpenOutcome> outcome);
};
