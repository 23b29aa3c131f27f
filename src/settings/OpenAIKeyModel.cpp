#include "OpenAIKeyModel.h"

#include "AlertPresenter.h"
#include "KeychainStore.h"
#include "UrlOpener.h"

#include <QUrl>

OpenAIKeyModel::OpenAIKeyModel(QObject *parent)
    : QObject(parent)
{
}

QString OpenAIKeyModel::failureMessage()
{
    return tr("Couldn’t update the keyring. Your previous saved key is unchanged. Please try again.");
}

void OpenAIKeyModel::setApiKey(const QString &key)
{
    m_apiKeyEdited = true;
    if (key == m_apiKey)
        return;
    m_apiKey = key;
    Q_EMIT changed();
}

void OpenAIKeyModel::setApiKeyVisible(bool visible)
{
    if (visible == m_isApiKeyVisible)
        return;
    m_isApiKeyVisible = visible;
    Q_EMIT changed();
}

bool OpenAIKeyModel::entryDiffers() const
{
    return m_apiKey.trimmed() != m_savedApiKey;
}

void OpenAIKeyModel::showLoadedKey(const QString &key)
{
    if (!m_apiKeyEdited)
        m_apiKey = key;
    m_savedApiKey = key;
    Q_EMIT changed();
}

void OpenAIKeyModel::saveAPIKey(const QString &text)
{
    if (m_isSaving)
        return;
    m_isSaving = true;
    Q_EMIT changed();
    save(this, text); // runs on by itself
}

QCoro::Task<> OpenAIKeyModel::save(QPointer<OpenAIKeyModel> model, QString text)
{
    // Trims, removes the item when nothing is left, and posts "openAIKeyChanged" on success.
    QCoro::Task<bool> saving = KeychainStore::shared().saveOpenAIKey(text);
    const bool saved = co_await std::move(saving);
    if (model)
        model->finishSave(saved, text.trimmed());
}

void OpenAIKeyModel::finishSave(bool saved, const QString &text)
{
    m_isSaving = false;
    if (saved) {
        m_apiKey = text;
        m_savedApiKey = text;
        m_apiKeyError.clear();
    } else {
        m_apiKeyError = failureMessage();
    }
    Q_EMIT changed();
}

void OpenAIKeyModel::confirmRemoval()
{
    if (m_isSaving)
        return;
    askRemoval(this, m_alerts); // runs on by itself
}

QCoro::Task<> OpenAIKeyModel::askRemoval(QPointer<OpenAIKeyModel> model, QPointer<AlertPresenter> alerts)
{
    if (!alerts)
        co_return;
    const QString title = tr("Remove API Key?");
    const QString confirmTitle = tr("Remove");
    QCoro::Task<bool> asking = alerts->confirm(title, QString(), confirmTitle, true);
    const bool remove = co_await std::move(asking);
    if (remove && model)
        model->saveAPIKey(QString());
}

void OpenAIKeyModel::openAPIKeysPage() const
{
    UrlOpener::shared()->open(QUrl(QString::fromLatin1(apiKeysPage)));
}
