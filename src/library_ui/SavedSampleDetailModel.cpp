#include "SavedSampleDetailModel.h"

#include "UuidText.h"

#include <QCoroTask>

SavedSampleDetailModel::SavedSampleDetailModel(QObject *parent)
    : QObject(parent)
{
}

void SavedSampleDetailModel::setService(SavedSamplesService *service)
{
    if (service == m_service)
        return;
    disconnect(m_serviceConnection);
    m_service = service;
    if (service) {
        m_serviceConnection = connect(service, &SavedSamplesService::savedSamplesChanged, this,
                                      &SavedSampleDetailModel::update);
    }
    Q_EMIT serviceChanged();
    update();
}

void SavedSampleDetailModel::setSavedSampleID(const QString &id)
{
    if (id == m_savedSampleID)
        return;
    m_savedSampleID = id;
    Q_EMIT savedSampleIDChanged();
    update();
}

QString SavedSampleDetailModel::shownSaveID() const
{
    return m_savedSample ? UuidText::upper(m_savedSample->saveID) : QString();
}

std::optional<SavedSample> SavedSampleDetailModel::lookup(const QList<SavedSample> &saves,
                                                          const std::optional<QUuid> &saveID)
{
    if (!saveID)
        return std::nullopt;
    for (const SavedSample &save : saves) {
        if (save.saveID == *saveID)
            return save;
    }
    return std::nullopt;
}

void SavedSampleDetailModel::update()
{
    const std::optional<SavedSample> found =
        m_service ? lookup(m_service->savedSamples(), UuidText::parse(m_savedSampleID)) : std::nullopt;
    if (found == m_savedSample)
        return;
    const QString shownBefore = shownSaveID();
    m_savedSample = found;
    Q_EMIT savedSampleChanged();
    if (shownSaveID() != shownBefore)
        Q_EMIT shownSaveIDChanged();
}

void SavedSampleDetailModel::unsave()
{
    if (!m_service || !m_savedSample)
        return;
    m_service->removeSave(*m_savedSample);
}
