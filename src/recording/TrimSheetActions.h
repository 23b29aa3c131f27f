#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class TrimClip;
class TrimClipDetails;

// What the trim sheet's buttons may do now: whether a save or an upload is being prepared, the
// error the last one left (the line above the buttons), and whether Save to Videos, Next and
// Upload may be pressed. The trim sheet owns one and sets the work and the error; the rest
// follows the clip and its details.
class TrimSheetActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The trim sheet owns its actions")
    Q_PROPERTY(bool isWorking READ isWorking NOTIFY isWorkingChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY enablingChanged)
    Q_PROPERTY(bool canGoNext READ canGoNext NOTIFY enablingChanged)
    Q_PROPERTY(bool canUpload READ canUpload NOTIFY enablingChanged)

public:
    TrimSheetActions(const TrimClip *clip, const TrimClipDetails *details, QObject *parent = nullptr);

    bool isWorking() const { return m_isWorking; }
    void setIsWorking(bool working);
    QString error() const { return m_error; }
    void setError(const QString &error);

    // Save and Next: nothing running and a clip that could be read.
    bool canSave() const;
    bool canGoNext() const { return canSave(); }
    // Upload: nothing running and a name that is more than spaces and tabs.
    bool canUpload() const;

Q_SIGNALS:
    void isWorkingChanged();
    void errorChanged();
    void enablingChanged();

private:
    const TrimClip *m_clip;
    const TrimClipDetails *m_details;
    bool m_isWorking = false;
    QString m_error;
};
