#pragma once

#include "CaptureManager.h"

#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <qqmlintegration.h>

#include <optional>

class AlertPresenter;
class QMimeData;

// The upload page's gestures turned into images for the capture manager: a drop, a paste, a
// chosen file, or a region capture. Only local files are read; images are decoded off the GUI
// thread. A failed import sets `importError`, shown in the page's alert until it is closed.
// GUI thread only.
class UploadPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CaptureManager *captureManager READ captureManager WRITE setCaptureManager NOTIFY captureManagerChanged)
    Q_PROPERTY(bool isCaptureFlowActive READ isCaptureFlowActive NOTIFY isCaptureFlowActiveChanged)
    Q_PROPERTY(bool isDragTargeted READ isDragTargeted WRITE setIsDragTargeted NOTIFY isDragTargetedChanged)
    Q_PROPERTY(QString importError READ importErrorText NOTIFY importErrorChanged)
    Q_PROPERTY(AlertPresenter *alerts READ alerts CONSTANT)

public:
    // Import-source tags handed to the capture manager.
    static QString dropVia();  // "macos_drop"
    static QString pasteVia(); // "macos_paste"
    static QString fileVia();  // "macos_file"
    static QString captureSurface(); // "upload_page"

    // The alert's title and the failures' sentences.
    static QString alertTitle();           // "Couldn’t open image"
    static QString chosenFileMessage();    // a chosen file that is no image
    static QString clipboardMessage();     // a paste without an image
    static QString droppedImageMessage();  // dropped image data that does not decode
    static QString droppedFileMessage();   // a dropped file (or a remote address) that gives no image

    // The image types a drop or paste takes, in the order tried; any other image type after them.
    static QStringList preferredImageFormats();
    // The image type of `data` to read, or empty when it carries none.
    static QString imageFormatOf(const QMimeData *data);
    // Whether a drag carrying `data` may be dropped here: image data or an address.
    static bool acceptsDrag(const QMimeData *data);

    explicit UploadPage(QObject *parent = nullptr);
    ~UploadPage() override;

    CaptureManager *captureManager() const { return m_manager; }
    void setCaptureManager(CaptureManager *manager);
    // True while the flow is at one of its steps (not idle, not selecting a region).
    bool isCaptureFlowActive() const;
    bool isDragTargeted() const { return m_isDragTargeted; }
    void setIsDragTargeted(bool targeted);
    const std::optional<QString> &importError() const { return m_importError; }
    QString importErrorText() const { return m_importError.value_or(QString()); }
    AlertPresenter *alerts() const { return m_alerts; }

    // A drop: true when it is taken (its image then loads in the background), false when refused.
    bool handleDrop(const QMimeData *data);
    // The Paste command: reads the desktop's clipboard.
    Q_INVOKABLE void handlePaste();
    void pasteFrom(const QMimeData *data);
    // "Choose file": the file dialog, then the chosen file's image.
    Q_INVOKABLE void chooseFile();
    // The capture buttons.
    Q_INVOKABLE void captureScreen();
    // The introduction's two lines, by the number of ratings made so far.
    Q_INVOKABLE QString introductionSubtitle(int ratingCount) const;

Q_SIGNALS:
    void captureManagerChanged();
    void isCaptureFlowActiveChanged();
    void isDragTargetedChanged();
    void importErrorChanged();

private:
    // What a drop or paste carried, copied out of its mime data.
    struct Carried
    {
        QByteArray imageData;         // bytes of the preferred image type
        QImage image;                 // an image handed over within this process
        std::optional<QUrl> firstURL; // the first address
    };
    static Carried carried(const QMimeData *data);

    void handOver(const QImage &image, const QString &via);
    void fail(const QString &message);
    static QCoro::Task<> loadDropped(QPointer<UploadPage> self, Carried item);
    static QCoro::Task<> loadPasted(QPointer<UploadPage> self, Carried item);
    static QCoro::Task<> loadChosen(QPointer<UploadPage> self);
    static QCoro::Task<> showAlert(QPointer<UploadPage> self, quint64 failure, QString message);

    QPointer<CaptureManager> m_manager;
    bool m_isDragTargeted = false;
    std::optional<QString> m_importError;
    quint64 m_failures = 0;
    AlertPresenter *m_alerts;
};
