#pragma once

#include "Pasteboard.h"

#include <QImage>
#include <QStringList>

// Records what the app copies instead of touching the desktop's clipboard. Installs itself as
// the shared pasteboard while it lives.
class RecordingPasteboard final : public Pasteboard
{
public:
    RecordingPasteboard() { setShared(this); }
    ~RecordingPasteboard() override { setShared(nullptr); }

    void copyText(const QString &text) override
    {
        m_texts.append(text);
        m_image = {};
    }
    void copyImage(const QImage &image) override { m_image = image; }

    // Every text copied, in order; the last one is on the clipboard unless an image followed.
    const QStringList &texts() const { return m_texts; }
    const QImage &image() const { return m_image; }

private:
    QStringList m_texts;
    QImage m_image;
};
