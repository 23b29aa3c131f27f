#pragma once

#include "UrlOpener.h"

#include <QList>
#include <QUrl>

// Records the links the app opens instead of handing them to the desktop. Installs itself as
// the shared opener while it lives. Refused links never reach it.
class RecordingUrlOpener final : public UrlOpener
{
public:
    RecordingUrlOpener() { setShared(this); }
    ~RecordingUrlOpener() override { setShared(nullptr); }

    const QList<QUrl> &opened() const { return m_opened; }
    // What openCheckedUrl answers (true: the desktop took the link).
    void setResult(bool result) { m_result = result; }

protected:
    bool openCheckedUrl(const QUrl &url) override
    {
        m_opened.append(url);
        return m_result;
    }

private:
    QList<QUrl> m_opened;
    bool m_result = true;
};
