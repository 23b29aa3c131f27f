#include "OpenAIKeyModel.h"

#include "AlertPresenter.h"
#include "KeychainStore.h"
#include "UrlOpener.h"

#include <QUrl>

OpenAIKeyModel::OpenAIKeyModel(QObject *parent)
    : QObject(parent)
{
}

QString OpenAIKeyModel::failureMessage(qint32 status)
{
    if (status == KeychainStatus::NotAvailable)
        return tr("Couldn’t save the key: no keyring service is running. Vorla keeps your key in the desktop’s "
                  "keyring (the Secret Service); install and start one, such as GNOME Keyring (gnome-keyring) or "
                  "KWallet, then try again. Your previous saved key is unchanged.");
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
    QCoro::Task<qint32> saving = KeychainStore::shared().saveOpenAIKey(text);
    const qint32 status = co_await std::move(saving);
    if (model)
        model->finishSave(status, text.trimmed());
}

void OpenAIKeyModel::finishSave(qint32 status, const QString &text)
{
    m_isSaving = false;
    if (status == KeychainStatus::Success) {
        m_apiKey = text;
        m_savedApiKey = text;
        m_apiKeyError.clear();
    } else {
        m_apiKeyError = failureMessage(status);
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
