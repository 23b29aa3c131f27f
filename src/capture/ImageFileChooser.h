#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <qqmlintegration.h>

#include <optional>

class QQmlEngine;
class QQuickWindow;

// Lets the user choose one image file to upload, in a file dialog of its own window
// (CaptureImageChooser.qml) that stays above the other windows and blocks them while it is
// open. The dialog offers the image types the image decoders of this computer can read.
class ImageFileChooser : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The capture manager asks through its chooser")
    Q_PROPERTY(QStringList nameFilters READ nameFilters CONSTANT)
    // Where the dialog opens: the user's Pictures folder, or their home without one.
    Q_PROPERTY(QUrl startFolder READ startFolder CONSTANT)
    Q_PROPERTY(bool isChoosing READ isChoosing NOTIFY isChoosingChanged)

public:
    explicit ImageFileChooser(QQmlEngine *engine, QObject *parent = nullptr);
    ~ImageFileChooser() override;

    // The chosen file; none when the user cancelled, when the dialog could not be shown, or
    // when a choice is already being made.
    QCoro::Task<std::optional<QUrl>> choose();

    // "Images (*.png *.jpg …)" of the types offered for an upload that can be decoded here.
    QStringList nameFilters() const;
    static QUrl startFolder();
    bool isChoosing() const { return m_isChoosing; }
    // The dialog's window while it exists.
    QQuickWindow *window() const;

    // The dialog's answers.
    Q_INVOKABLE void accept(const QUrl &file);
    Q_INVOKABLE void reject();

Q_SIGNALS:
    void isChoosingChanged();
    // The choice made: the file, or an empty URL when cancelled.
    void finished(const QUrl &file);

private:
    QQuickWindow *ensureWindow();
    void finish(const QUrl &file);

    QQmlEngine *m_engine;
    QPointer<QQuickWindow> m_window;
    bool m_isChoosing = false;
};
