#pragma once

#include "JudgmentSettings.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "JudgmentStore.h"

// The data-choices sheet: a copy of the store's settings taken when the sheet opens, edited by
// four switches and saved through the store's service. A save that runs on after the sheet
// closed still puts the settings read back into the store.
class JudgmentSettingsEditor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(JudgmentStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool isLoaded READ isLoaded NOTIFY valuesChanged)
    Q_PROPERTY(bool saveArchive READ saveArchive WRITE setSaveArchive NOTIFY valuesChanged)
    Q_PROPERTY(bool allowTraining READ allowTraining WRITE setAllowTraining NOTIFY valuesChanged)
    Q_PROPERTY(bool mcpSummaries READ mcpSummaries WRITE setMcpSummaries NOTIFY valuesChanged)
    Q_PROPERTY(bool mcpTranscripts READ mcpTranscripts WRITE setMcpTranscripts NOTIFY valuesChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    static inline const QString notConfirmed = QStringLiteral("Your settings weren\u2019t confirmed. Please try again.");

    explicit JudgmentSettingsEditor(QObject *parent = nullptr);

    JudgmentStore *store() const { return m_store; }
    // Takes a copy of the store's settings, when loaded.
    void setStore(JudgmentStore *store);
    bool isLoaded() const { return m_values.has_value(); }
    const std::optional<JudgmentSettings> &values() const { return m_values; }
    bool saveArchive() const { return m_values && m_values->interviewsSaveArchive; }
    bool allowTraining() const { return m_values && m_values->interviewsAllowTraining; }
    bool mcpSummaries() const { return m_values && m_values->interviewsMcpSummaries; }
    bool mcpTranscripts() const { return m_values && m_values->interviewsMcpTranscripts; }
    void setSaveArchive(bool on) { edit(&JudgmentSettings::interviewsSaveArchive, on); }
    void setAllowTraining(bool on) { edit(&JudgmentSettings::interviewsAllowTraining, on); }
    void setMcpSummaries(bool on) { edit(&JudgmentSettings::interviewsMcpSummaries, on); }
    void setMcpTranscripts(bool on) { edit(&JudgmentSettings::interviewsMcpTranscripts, on); }
    bool saving() const { return m_saving; }
    QString error() const { return m_error; }

    // Saves the edited values; `saved` once the service confirmed them.
    Q_INVOKABLE void save();

Q_SIGNALS:
    void storeChanged();
    void valuesChanged();
    void savingChanged();
    void errorChanged();
    void saved();

private:
    static QCoro::Task<> run(QPointer<JudgmentSettingsEditor> self, QPointer<JudgmentStore> store, JudgmentSettings values);
    void edit(bool JudgmentSettings::*field, bool on);
    void setSaving(bool saving);
    void setError(const QString &error);

    QPointer<JudgmentStore> m_store;
    std::optional<JudgmentSettings> m_values;
    bool m_saving = false;
    QString m_error;
};
