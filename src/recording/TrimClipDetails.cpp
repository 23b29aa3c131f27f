#include "TrimClipDetails.h"

namespace {

QVariantMap clipDetailOption(const QString &value, const QString &title, const QString &icon)
{
    return {{QStringLiteral("value"), value}, {QStringLiteral("title"), title}, {QStringLiteral("icon"), icon}};
}

QVariantMap currentClipDetailOption(const QVariantList &options, const QString &value)
{
    for (const QVariant &entry : options) {
        if (entry.toMap().value(QStringLiteral("value")).toString() == value)
            return entry.toMap();
    }
    return options.first().toMap();
}


} // namespace

TrimClipDetails::TrimClipDetails(QObject *parent)
    : QObject(parent)
{
    m_details.platform = QStringLiteral("desktop");
    m_details.workType = QStringLiteral("shipped");
    m_details.destination = QStringLiteral("inspiration");
    m_details.isPublic = true;
}

QVariantList TrimClipDetails::platformOptions()
{
    return {clipDetailOption(QStringLiteral("ios"), QStringLiteral("iOS"), QStringLiteral("iphone")),
            clipDetailOption(QStringLiteral("android"), QStringLiteral("Android"), QStringLiteral("smartphone")),
            clipDetailOption(QStringLiteral("web"), QStringLiteral("Web"), QStringLiteral("globe")),
            clipDetailOption(QStringLiteral("desktop"), QStringLiteral("Desktop"), QStringLiteral("desktopcomputer")),
            clipDetailOption(QStringLiteral("detail"), QStringLiteral("UI detail"), QStringLiteral("viewfinder"))};
}

QVariantList TrimClipDetails::workTypeOptions()
{
    return {clipDetailOption(QStringLiteral("shipped"), QStringLiteral("Shipped product"), QStringLiteral("shippingbox")),
            clipDetailOption(QStringLiteral("concept"), QStringLiteral("Concept"), QStringLiteral("lightbulb"))};
}

QVariantMap TrimClipDetails::platformOption() const
{
    return currentClipDetailOption(platformOptions(), m_details.platform);
}

QVariantMap TrimClipDetails::workTypeOption() const
{
    return currentClipDetailOption(workTypeOptions(), m_details.workType);
}

bool TrimClipDetails::setText(QString MotionUploadDetails::*field, const QString &value)
{
    if (m_details.*field == value)
        return false;
    m_details.*field = value;
    Q_EMIT changed();
    return true;
}

void TrimClipDetails::setName(const QString &name)
{
    if (setText(&MotionUploadDetails::name, name))
        Q_EMIT nameChanged();
}

void TrimClipDetails::setPlatform(const QString &platform)
{
    setText(&MotionUploadDetails::platform, platform);
}

void TrimClipDetails::setWorkType(const QString &workType)
{
    setText(&MotionUploadDetails::workType, workType);
}

void TrimClipDetails::setSource(const QString &source)
{
    setText(&MotionUploadDetails::source, source);
}

void TrimClipDetails::setIsPublic(bool isPublic)
{
    if (m_details.isPublic == isPublic)
        return;
    m_details.isPublic = isPublic;
    Q_EMIT changed();
    Q_EMIT isPublicChanged();
}

QString TrimClipDetails::visibilityDetail() const
{
    return m_details.isPublic ? QStringLiteral("Public videos appear in Discover when processing finishes.")
                              : QStringLiteral("Only you can see it.");
}
