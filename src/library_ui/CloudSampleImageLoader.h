#pragma once

#include "RoundedImageItem.h"
#include "Sample.h"

#include <QCoroTask>
#include <QImage>

class ScreenshotCacheService;

// The screenshot of one of the user's own designs, loaded through the screenshot cache and
// drawn by `fillMode`, cut to `cornerRadius`: a thumbnail whose longer side is at most
// `maxPixelSize` pixels, or the full screenshot when it is 0.
//
// `phase`: Waiting while a load runs, NoScreenshot when the design has no screenshot path (or
// an empty one), Failed when the cache had no image for the path, Loaded once an image is
// shown. A loaded image stays when a later load of the same design finds nothing. Another
// design starts afresh; retry() drops the image and loads again. Each load has a generation:
// one overtaken by a newer load or a retry changes nothing when it ends.
class CloudSampleImageLoader : public RoundedImageItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Sample sample READ sample WRITE setSample NOTIFY sampleChanged FINAL)
    Q_PROPERTY(int maxPixelSize READ maxPixelSize WRITE setMaxPixelSize NOTIFY maxPixelSizeChanged FINAL)
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged FINAL)
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged FINAL)
    // Pixel size of the image shown (empty until one is shown).
    Q_PROPERTY(QSize sourceSize READ sourceSize NOTIFY phaseChanged FINAL)

public:
    enum Phase { Waiting, NoScreenshot, Loaded, Failed };
    Q_ENUM(Phase)

    explicit CloudSampleImageLoader(QQuickItem *parent = nullptr);

    const Sample &sample() const { return m_sample; }
    void setSample(const Sample &sample);
    int maxPixelSize() const { return m_maxPixelSize; }
    void setMaxPixelSize(int size);
    Phase phase() const;
    bool isLoading() const { return m_loading; }
    QSize sourceSize() const { return image().size(); }

    // Drops the image and the failure and loads again.
    Q_INVOKABLE void retry();

    // The cache every loader asks (nullptr: the process's shared one). For tests.
    static void setCache(ScreenshotCacheService *cache);

Q_SIGNALS:
    void sampleChanged();
    void maxPixelSizeChanged();
    void phaseChanged();
    void loadingChanged();

protected:
    void componentComplete() override;

private:
    void start();
    QCoro::Task<> load(quint64 generation, QUuid sampleId, std::optional<QString> path, int maxPixelSize);
    void setState(const QImage &image, bool failed);
    void setLoading(bool loading);

    Sample m_sample;
    int m_maxPixelSize = 0;
    bool m_failed = false;
    bool m_loading = false;
    quint64 m_generation = 0;
};
