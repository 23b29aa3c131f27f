#include "JudgmentSettingsEditor.h"

#include "JudgmentStore.h"

JudgmentSettingsEditor::JudgmentSettingsEditor(QObject *parent)
    : QObject(parent)
{
}

void JudgmentSettingsEditor::setStore(JudgmentStore *store)
{
    if (store == m_store)
        return;
    m_store = store;
    m_values = m_store ? m_store->settings() : std::nullopt;
    Q_EMIT storeChanged();
    Q_EMIT valuesChanged();
}

void JudgmentSettingsEditor::edit(bool JudgmentSettings::*field, bool on)
{
    if (!m_values || m_saving || (*m_values).*field == on)
        return;
    (*m_values).*field = on;
    Q_EMIT valuesChanged();
}

void JudgmentSettingsEditor::setSaving(bool saving)
{
    if (saving == m_saving)
        return;
    m_saving = saving;
    Q_EMIT savingChanged();
}

void JudgmentSettingsEditor::setError(const QString &error)
{
    if (error == m_error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}

void JudgmentSettingsEditor::save()
{
    if (m_saving || !m_values || !m_store)
        return;
    setSaving(true);
    run(this, m_store, *m_values);
}

QCoro::Task<> JudgmentSettingsEditor::run(QPointer<JudgmentSettingsEditor> self, QPointer<JudgmentStore> store,
                                          JudgmentSettings values)
{
    QCoro::Task<JudgmentService::Result<JudgmentSettings>> saving = store->service().saveSettings(values);
    const JudgmentService::Result<JudgmentSettings> saved = co_await std::move(saving);
    if (saved && store)
        store->setSettings(*saved);
    if (!self)
        co_return;
    self->setSaving(false);
    if (!saved) {
        self->setError(notConfirmed);
        co_return;
    }
    Q_EMIT self->saved();
}
