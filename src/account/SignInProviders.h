#pragma once

#include "SocialProvider.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <qqmlintegration.h>

class BackendClient;

// Which browser sign-ins the backend offers, for the Google and Apple buttons, as its
// accounts settings say (GET /auth/v1/settings). The local service offers neither; hosted
// backends say which they offer. Asked once, on the first load(): until the answer comes
// neither button shows, and when the question fails both show, as they always did.
class SignInProviders : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The account store asks its backend")
    Q_PROPERTY(bool google READ google NOTIFY changed)
    Q_PROPERTY(bool apple READ apple NOTIFY changed)
    // Google or Apple.
    Q_PROPERTY(bool any READ any NOTIFY changed)

public:
    enum class State { unknown, asking, answered, failed };
    Q_ENUM(State)

    explicit SignInProviders(BackendClient *client, QObject *parent = nullptr);

    State state() const { return m_state; }
    bool offers(SocialProvider provider) const;
    bool google() const { return offers(SocialProvider::google); }
    bool apple() const { return offers(SocialProvider::apple); }
    bool any() const { return google() || apple(); }

    // Asks the backend, unless it answered or is being asked; again after a failure.
    Q_INVOKABLE void load();

Q_SIGNALS:
    void changed();

private:
    static QCoro::Task<> ask(QPointer<SignInProviders> self, QPointer<BackendClient> client);
    void setAnswer(State state, QSet<QString> providers);

    QPointer<BackendClient> m_client;
    State m_state = State::unknown;
    QSet<QString> m_providers;
};
