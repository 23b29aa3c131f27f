#pragma once

#include <QObject>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <qqmlintegration.h>

#include <optional>

// The zoom of a still design in the expanded view: the design is laid out at half its pixel
// size (its document), magnified between 0.05 and 6.0 inside a viewport and scrolled there;
// a document smaller than the viewport is centred on that axis. Zoom steps keep the middle of
// the visible part in place; a fit shows the document's width (or all of it) within 48 of
// margin, never above 2.0, from its top-left corner. `percent` is device pixels per image
// pixel (magnification × 0.5 × device pixel ratio × 100), read back after each step, fit or
// pinch, never during a pinch. While the zoom still equals the latest fit (within 0.5), a
// resized viewport fits again; after a zoom step it keeps its magnification.
//
// The view draws the document at (originX, originY) in a scrolled area of contentWidth ×
// contentHeight at (contentX, contentY), and reports its viewport size, its scrolls and the
// image it loaded for `url`.
class ReferenceZoomController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QSizeF viewportSize READ viewportSize WRITE setViewportSize NOTIFY viewportSizeChanged)
    Q_PROPERTY(double devicePixelRatio READ devicePixelRatio WRITE setDevicePixelRatio NOTIFY devicePixelRatioChanged)
    Q_PROPERTY(double magnification READ magnification NOTIFY layoutChanged)
    Q_PROPERTY(double contentWidth READ contentWidth NOTIFY layoutChanged)
    Q_PROPERTY(double contentHeight READ contentHeight NOTIFY layoutChanged)
    Q_PROPERTY(double contentX READ contentX NOTIFY scrollChanged)
    Q_PROPERTY(double contentY READ contentY NOTIFY scrollChanged)
    Q_PROPERTY(double originX READ originX NOTIFY layoutChanged)
    Q_PROPERTY(double originY READ originY NOTIFY layoutChanged)
    Q_PROPERTY(bool hasDocument READ hasDocument NOTIFY layoutChanged)
    Q_PROPERTY(double percent READ percent NOTIFY percentChanged)
    Q_PROPERTY(bool isReady READ isReady NOTIFY isReadyChanged)
    Q_PROPERTY(bool fitsWidth READ fitsWidth WRITE setFitsWidth NOTIFY fitsWidthChanged)
    Q_PROPERTY(QString percentLabel READ percentLabel NOTIFY percentLabelChanged)
    Q_PROPERTY(QString fitHelp READ fitHelp NOTIFY fitsWidthChanged)

public:
    static constexpr double minimumMagnification = 0.05;
    static constexpr double maximumMagnification = 6.0;
    static constexpr double fitCap = 2.0;
    static constexpr double fitMargin = 48;
    static constexpr double zoomInFactor = 1.25;
    static constexpr double zoomOutFactor = 0.8;
    static constexpr double maxPixelSize = 12000;

    explicit ReferenceZoomController(QObject *parent = nullptr);

    QUrl url() const { return m_url; }
    // A new image to show; the document stays empty until it has loaded.
    void setUrl(const QUrl &url);
    // The image for `url` has been decoded at `pixelSize`: it becomes the document and is fitted.
    // An image of an earlier URL is dropped.
    Q_INVOKABLE void imageLoaded(const QUrl &url, QSize pixelSize);

    QSizeF viewportSize() const { return m_viewport; }
    void setViewportSize(QSizeF size);
    double devicePixelRatio() const { return m_devicePixelRatio; }
    void setDevicePixelRatio(double ratio);

    double magnification() const { return m_magnification; }
    QSizeF documentSize() const { return m_document; }
    bool hasDocument() const { return m_document.width() > 0; }
    double contentWidth() const { return m_document.width() * m_magnification; }
    double contentHeight() const { return m_document.height() * m_magnification; }
    double contentX() const { return m_scroll.x(); }
    double contentY() const { return m_scroll.y(); }
    double originX() const;
    double originY() const;

    double percent() const { return m_percent; }
    bool isReady() const { return m_isReady; }
    bool fitsWidth() const { return m_fitsWidth; }
    void setFitsWidth(bool fitsWidth);
    std::optional<double> fittedPercent() const { return m_fittedPercent; }
    // The percentage rounded half away from zero, with "%"; "–" until the first reading.
    QString percentLabel() const;
    // Names the fit a click on the percentage switches to.
    QString fitHelp() const;

    // Multiplies the magnification about the middle of the visible part.
    Q_INVOKABLE void zoom(double factor);
    Q_INVOKABLE void zoomIn() { zoom(zoomInFactor); }
    Q_INVOKABLE void zoomOut() { zoom(zoomOutFactor); }
    // Reads the magnification back into `percent`; the controller is ready from then on.
    Q_INVOKABLE void syncPercent();
    // Fits the document in the current mode and remembers the fitted percentage.
    Q_INVOKABLE void applyFit();
    // Switches between fitting the width and fitting the whole design, and fits.
    Q_INVOKABLE void toggleFit();
    // The view scrolled (kept within the scrollable range).
    Q_INVOKABLE void scrollTo(double x, double y);
    // A pinch step: multiplies the magnification about `centre` (viewport coordinates) without
    // reading the percentage back; the pinch's end calls syncPercent.
    Q_INVOKABLE void pinchBy(double factor, QPointF centre);

Q_SIGNALS:
    void urlChanged();
    void viewportSizeChanged();
    void devicePixelRatioChanged();
    // The magnification, the document or the viewport changed.
    void layoutChanged();
    void scrollChanged();
    void percentChanged();
    void isReadyChanged();
    void fitsWidthChanged();
    void percentLabelChanged();

private:
    bool hasViewport() const { return !m_viewport.isEmpty(); }
    void fitDocument();
    void refitIfFitted();
    void magnifyAbout(double magnification, QPointF viewportPoint);
    void setGeometry(double magnification, QPointF scroll, bool layoutChanged = false);
    QPointF clampedScroll(QPointF scroll, double magnification) const;

    QUrl m_url;
    QSizeF m_viewport;
    double m_devicePixelRatio = 2;
    QSizeF m_document;
    double m_magnification = 1;
    QPointF m_scroll;
    double m_percent = 100;
    bool m_isReady = false;
    bool m_fitsWidth = true;
    std::optional<double> m_fittedPercent;
};
