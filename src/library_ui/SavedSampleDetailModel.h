#pragma once

#include "SavedSample.h"
#include "SavedSamplesService.h"

#include <QObject>
#include <QPointer>
#include <qqmlintegration.h>

#include <optional>


// The save the saved-design detail shows: the first save of `service` whose saveID is
// `savedSampleID`, followed through every change of the saves list. None while nothing is
// selected or the selected save is gone.
class SavedSampleDetailModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SavedSamplesService *service READ service WRITE setService NOTIFY serviceChanged FINAL)
    // The selected save's id as text; empty: nothing selected.
    Q_PROPERTY(QString savedSampleID READ savedSampleID WRITE setSavedSampleID NOTIFY savedSampleIDChanged FINAL)
    Q_PROPERTY(bool hasSave READ hasSave NOTIFY savedSampleChanged FINAL)
    // The id of the save shown; empty without one. Changes only when another save is shown.
    Q_PROPERTY(QString shownSaveID READ shownSaveID NOTIFY shownSaveIDChanged FINAL)
    Q_PROPERTY(SavedSample savedSample READ savedSampleOrEmpty NOTIFY savedSampleChanged FINAL)

public:
    explicit SavedSampleDetailModel(QObject *parent = nullptr);

    SavedSamplesService *service() const { return m_service; }
    void setService(SavedSamplesService *service);
    QString savedSampleID() const { return m_savedSampleID; }
    void setSavedSampleID(const QString &id);

    const std::optional<SavedSample> &savedSample() const { return m_savedSample; }
    bool hasSave() const { return m_savedSample.has_value(); }
    QString shownSaveID() const;

    // The save in `saves` with that id; none for no id.
    static std::optional<SavedSample> lookup(const QList<SavedSample> &saves, const std::optional<QUuid> &saveID);

    // Removes the shown save through the service and does not wait: the detail follows the
    // list (gone: the placeholder; kept after a failure: the save).
    Q_INVOKABLE void unsave();

Q_SIGNALS:
    void serviceChanged();
    void savedSampleIDChanged();
    void savedSampleChanged();
    void shownSaveIDChanged();

private:
    void update();
    SavedSample savedSampleOrEmpty() const { return m_savedSample.value_or(SavedSample{}); }

    QPointer<SavedSamplesService> m_service;
    QMetaObject::Connection m_serviceConnection;
    QString m_savedSampleID;
    std::optional<SavedSample> m_savedSample;
};
