#include "SignInProviders.h"

#include "AuthClient.h"
#include "BackendClient.h"

SignInProviders::SignInProviders(BackendClient *client, QObject *parent)
    : QObject(parent)
    , m_client(client)
{
}

bool SignInProviders::offers(SocialProvider provider) const
{
    switch (m_state) {
    case State::unknown:
    case State::asking:
        return false;
    case State::failed:
        return true;
    case State::answered:
        break;
    }
    return m_providers.contains(rawValue(provider));
}

void SignInProviders::load()
{
    if (m_state == State::asking || m_state == State::answered)
        return;
    if (!m_client) {
        setAnswer(State::failed, {});
        return;
    }
    m_state = State::asking;
    ask(this, m_client); // runs on by itself; the answer lands in the state
}

QCoro::Task<> SignInProviders::ask(QPointer<SignInProviders> self, QPointer<BackendClient> client)
{
    QCoro::Task<std::expected<AuthSettings, BackendError>> asking = client->auth()->settings();
    const std::expected<AuthSettings, BackendError> settings = co_await std::move(asking);
    if (!self)
        co_return;
    if (settings)
        self->setAnswer(State::answered, settings->providers);
    else
        self->setAnswer(State::failed, {});
}

void SignInProviders::setAnswer(State state, QSet<QString> providers)
{
    m_state = state;
    m_providers = std::move(providers);
    Q_EMIT changed();
}
