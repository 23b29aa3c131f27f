#pragma once

#include "MotionUploadDetails.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// What the user tells about a clip on the trim sheet's details step: its name, platform, kind
// of work, source and whether it is public. The trim sheet owns one and uploads what it holds.
class TrimClipDetails : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The trim sheet owns its clip details")
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString platform READ platform WRITE setPlatform NOTIFY changed)
    Q_PROPERTY(QString workType READ workType WRITE setWorkType NOTIFY changed)
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY changed)
    Q_PROPERTY(bool isPublic READ isPublic WRITE setIsPublic NOTIFY changed)
    Q_PROPERTY(QVariantList platformOptions READ platformOptions CONSTANT)
    Q_PROPERTY(QVariantList workTypeOptions READ workTypeOptions CONSTANT)
    Q_PROPERTY(QVariantMap platformOption READ platformOption NOTIFY changed)
    Q_PROPERTY(QVariantMap workTypeOption READ workTypeOption NOTIFY changed)
    Q_PROPERTY(QString visibilityDetail READ visibilityDetail NOTIFY changed)

public:
    // A desktop clip of a shipped product, public, for inspiration.
    explicit TrimClipDetails(QObject *parent = nullptr);

    const MotionUploadDetails &details() const { return m_details; }
    QString name() const { return m_details.name; }
    void setName(const QString &name);
    QString platform() const { return m_details.platform; }
    void setPlatform(const QString &platform);
    QString workType() const { return m_details.workType; }
    void setWorkType(const QString &workType);
    QString source() const { return m_details.source; }
    void setSource(const QString &source);
    bool isPublic() const { return m_details.isPublic; }
    void setIsPublic(bool isPublic);
    // The menus' entries ({value, title, icon}) and the entry shown for the current value: the
    // first whose value matches, else the first.
    static QVariantList platformOptions();
    static QVariantList workTypeOptions();
    QVariantMap platformOption() const;
    QVariantMap workTypeOption() const;
    QString visibilityDetail() const;

Q_SIGNALS:
    // Any of the details changed.
    void changed();
    void nameChanged();
    void isPublicChanged();

private:
    // True when the field changed.
    bool setText(QString MotionUploadDetails::*field, const QString &value);

    MotionUploadDetails m_details;
};
