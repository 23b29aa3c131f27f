#include "VorlaEvidenceTileModel.h"

#include "LibraryNotifications.h"
#include "NotificationCenter.h"

const QString VorlaEvidenceTileModel::origin = QStringLiteral("My Vorla");

VorlaEvidenceTileModel::VorlaEvidenceTileModel(QObject *parent)
    : QObject(parent)
{
}

void VorlaEvidenceTileModel::setDesign(const QVariant &design)
{
    VorlaEvidence value = design.value<VorlaEvidence>();
    if (value == m_design)
        return;
    m_design = std::move(value);
    Q_EMIT designChanged();
}

QUrl VorlaEvidenceTileModel::imageURL() const
{
    return m_design.referenceEntry(QString()).imageURL().value_or(QUrl());
}

void VorlaEvidenceTileModel::open() const
{
    NotificationCenter::defaultCenter()->post(LibraryNotifications::openReferenceEntry,
                                              QVariant::fromValue(m_design.referenceEntry(origin)));
}
