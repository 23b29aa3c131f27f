#pragma once

#include "CancelToken.h"
#include "RoundedImageItem.h"

#include <QCoroTask>
#include <QPointer>
#include <QUrl>

#include "StorageImageLoader.h"

// The judged design's picture on the canvas, at full size, fetched and decoded off the GUI
// thread by the storage image loader. Each load is known by the design id and the attempt
// ("<id>-<attempt>"); changing either cancels the running load, and a result that arrives for
// an earlier load is dropped, so the canvas never shows another design's picture.
class JudgmentCanvasImage : public RoundedImageItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString designID READ designID WRITE setDesignID NOTIFY designIDChanged)
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(int attempt READ attempt WRITE setAttempt NOTIFY attemptChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
    Q_PROPERTY(QString loadKey READ loadKey NOTIFY designIDChanged)
    Q_PROPERTY(QSize imageSize READ imageSize NOTIFY stateChanged)

public:
    explicit JudgmentCanvasImage(QQuickItem *parent = nullptr);
    ~JudgmentCanvasImage() override;

    QString designID() const { return m_designID; }
    void setDesignID(const QString &id);
    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url);
    int attempt() const { return m_attempt; }
    void setAttempt(int attempt);
    bool ready() const { return m_ready; }
    bool failed() const { return m_failed; }
    QString loadKey() const;
    QSize imageSize() const { return image().size(); }
    // The loader to use (the shared one when none is set). For tests.
    void setLoader(StorageImageLoader *loader);

Q_SIGNALS:
    void designIDChanged();
    void urlChanged();
    void attemptChanged();
    void stateChanged();

protected:
    void componentComplete() override;

private:
    void reload();
    static QCoro::Task<> load(QPointer<JudgmentCanvasImage> self, QPointer<StorageImageLoader> loader, QUrl url,
                              QString key, CancelToken cancel);
    void setState(const QImage &image, bool ready, bool failed);

    QString m_designID;
    QUrl m_url;
    int m_attempt = 0;
    bool m_ready = false;
    bool m_failed = false;
    QString m_runningKey;
    CancelToken m_cancel;
    QPointer<StorageImageLoader> m_loader;
};
