#pragma once

#include "CancelToken.h"
#include "RoundedImageItem.h"
#include "StorageImageError.h"

#include <QCoroTask>
#include <QImage>
#include <QUrl>

#include <optional>

// A remote image loaded through the shared StorageImageLoader. `phase` is Empty while there is
// no URL or the image is loading, Success once it is shown and Failure when it could not be
// had; an image already in the loader's cache shows at once. Child items are the content that
// reacts to the phase (placeholders, initials); the image is drawn beneath them, by
// `fillMode` and cut to `cornerRadius`.
class StorageAsyncImage : public RoundedImageItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    // Longest side of the decoded image in pixels; 0: the image is not downsampled.
    Q_PROPERTY(int maxPixelSize READ maxPixelSize WRITE setMaxPixelSize NOTIFY maxPixelSizeChanged)
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)
    Q_PROPERTY(QString errorString READ errorString NOTIFY phaseChanged)
    // Pixel size of the decoded image (empty until one is shown).
    Q_PROPERTY(QSize sourceSize READ sourceSize NOTIFY sourceSizeChanged)
    // The shown image has no see-through pixels (it is decoded without an alpha channel): drawn
    // over its whole bounds (a crop that fills them) it hides whatever lies beneath.
    Q_PROPERTY(bool opaque READ isOpaque NOTIFY opaqueChanged)

public:
    enum Phase { Empty, Success, Failure };
    Q_ENUM(Phase)

    explicit StorageAsyncImage(QQuickItem *parent = nullptr);
    ~StorageAsyncImage() override;

    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url);
    int maxPixelSize() const { return m_maxPixelSize; }
    void setMaxPixelSize(int size);
    Phase phase() const { return m_phase; }
    bool isLoading() const { return m_loading; }
    QString errorString() const { return m_error ? message(*m_error) : QString(); }
    QSize sourceSize() const { return image().size(); }
    bool isOpaque() const { return !image().isNull() && !image().hasAlphaChannel(); }

Q_SIGNALS:
    void urlChanged();
    void maxPixelSizeChanged();
    void phaseChanged();
    void loadingChanged();
    void sourceSizeChanged();
    void opaqueChanged();

protected:
    void componentComplete() override;

private:
    void reload();
    QCoro::Task<> load(QUrl url, std::optional<int> maxPixelSize, CancelToken cancel, quint64 request);
    void show(const QImage &image, Phase phase, std::optional<StorageImageError> error);
    void setLoading(bool loading);

    QUrl m_url;
    int m_maxPixelSize = 0;
    Phase m_phase = Empty;
    bool m_loading = false;
    std::optional<StorageImageError> m_error;
    CancelToken m_cancel;
    quint64 m_request = 0;
};
