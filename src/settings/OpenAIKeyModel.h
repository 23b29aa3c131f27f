#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <qqmlintegration.h>

class AlertPresenter;

// The OpenAI key page: the key field, the key stored in the keyring, the last failure to
// store one and whether the field shows the key. The settings hand it the stored key once per
// opening; saveAPIKey() is the page's only write (Save, Return and the confirmed removal).
//
// The field is the one place the key reaches the interface: it is never logged, recorded or
// put into an error text. A save runs to its end even when the settings close meanwhile;
// while one runs, further saves and removals are ignored, so an older key never lands last.
class OpenAIKeyModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The settings view model owns the OpenAI key page's state")
    Q_PROPERTY(QString apiKey READ apiKey WRITE setApiKey NOTIFY changed)
    Q_PROPERTY(QString savedApiKey READ savedApiKey NOTIFY changed)
    Q_PROPERTY(bool hasSavedKey READ hasSavedKey NOTIFY changed)
    Q_PROPERTY(QString apiKeyError READ apiKeyError NOTIFY changed)
    Q_PROPERTY(bool isApiKeyVisible READ isApiKeyVisible WRITE setApiKeyVisible NOTIFY changed)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY changed)
    Q_PROPERTY(bool saveEnabled READ saveEnabled NOTIFY changed)

public:
    static constexpr auto apiKeysPage = "https://platform.openai.com/api-keys";

    explicit OpenAIKeyModel(QObject *parent = nullptr);

    QString apiKey() const { return m_apiKey; }
    void setApiKey(const QString &key);
    QString savedApiKey() const { return m_savedApiKey; }
    bool hasSavedKey() const { return !m_savedApiKey.isEmpty(); }
    QString apiKeyError() const { return m_apiKeyError; }
    bool isApiKeyVisible() const { return m_isApiKeyVisible; }
    void setApiKeyVisible(bool visible);
    bool isSaving() const { return m_isSaving; }
    // The field, trimmed at both ends, is not the stored key.
    bool entryDiffers() const;
    bool saveEnabled() const { return entryDiffers() && !m_isSaving; }

    // The stored key as the settings read it when they opened; a key typed meanwhile stays.
    void showLoadedKey(const QString &key);
    // Where the removal is confirmed (the main window's presenter).
    void setAlerts(AlertPresenter *alerts) { m_alerts = alerts; }

    // Stores `text` trimmed, or removes the key when nothing is left, and announces it.
    Q_INVOKABLE void saveAPIKey(const QString &text);
    // Asks "Remove API Key?" and removes the key when confirmed.
    Q_INVOKABLE void confirmRemoval();
    // Opens OpenAI's page where keys are made.
    Q_INVOKABLE void openAPIKeysPage() const;

    // The sentence of a save or removal the key store refused with `status` (KeychainStatus).
    static QString failureMessage(qint32 status);

Q_SIGNALS:
    void changed();

private:
    static QCoro::Task<> save(QPointer<OpenAIKeyModel> model, QString text);
    static QCoro::Task<> askRemoval(QPointer<OpenAIKeyModel> model, QPointer<AlertPresenter> alerts);
    void finishSave(qint32 status, const QString &text);

    QString m_apiKey;
    QString m_savedApiKey;
    QString m_apiKeyError;
    bool m_apiKeyEdited = false; // typed into before the stored key arrived
    bool m_isApiKeyVisible = false;
    bool m_isSaving = false;
    QPointer<AlertPresenter> m_alerts;
};
