#pragma once

#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <qqmlintegration.h>

#include <functional>

class LibraryViewModel;

// Dropping designs on the main window: what a drop would do, the overlay's texts while one
// hovers, reading the dropped files and image data off the GUI thread, handing the images to
// the capture flow and the message of the last refused item. The window's view model owns
// one and is where the designs go (its selection preselects their category and collection).
class LibraryDrop : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The library view model owns its drop handling")

    Q_PROPERTY(bool isTargeted READ isTargeted WRITE setIsTargeted NOTIFY isTargetedChanged)
    Q_PROPERTY(QString title READ title NOTIFY textsChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY textsChanged)
    // The last refusal ("notes.txt isn’t an image Vorla can open."), empty for none.
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)

public:
    // What a drop over the window would do.
    enum class Decision {
        accept, // the window takes the drop
        busy,   // an upload is in progress: refused
        reject, // nothing the window can read (no local file, no image data): refused
    };

    // Where a drop's designs go: the capture flow. Tests hand in their own.
    struct HandOver
    {
        std::function<void(const QImage &image, const QString &source)> startUploadFlow;
        std::function<void(const QList<QUrl> &urls)> startBatchImport;
    };

    // Dropped files larger than this are not read.
    static constexpr qint64 maxFileBytes = 100LL * 1024 * 1024;
    static inline const QString source = QStringLiteral("macos_drop");

    explicit LibraryDrop(LibraryViewModel *model);

    void setHandOver(HandOver handOver) { m_handOver = std::move(handOver); }
    Decision decision(const QList<QUrl> &urls, bool hasImageData) const;
    // "accept", "busy" or "reject" for the drop area's hover.
    Q_INVOKABLE QString decisionName(const QList<QUrl> &urls, bool hasImageData) const;
    // The drop: true when taken. Files are read and images decoded off the GUI thread.
    Q_INVOKABLE bool handleDrop(const QList<QUrl> &urls, const QVariant &imageData);
    void uploadImage(const QImage &image);
    void uploadFiles(const QList<QUrl> &urls);

    bool isTargeted() const { return m_isTargeted; }
    void setIsTargeted(bool targeted);
    QString title() const;
    QString subtitle() const;
    QString message() const { return m_message; }
    Q_INVOKABLE void clearMessage();

Q_SIGNALS:
    void isTargetedChanged();
    void textsChanged();
    void messageChanged();

private:
    HandOver captureHandOver();
    QCoro::Task<> loadImage(QUrl url, QByteArray data);
    QCoro::Task<> loadFiles(QList<QUrl> urls);
    void refuse(const QString &name);
    void setMessage(const QString &message);

    LibraryViewModel *m_model;
    HandOver m_handOver;
    bool m_isTargeted = false;
    QString m_message;
};
