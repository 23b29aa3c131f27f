#pragma once

#include "AccountFixture.h"
#include "Analytics.h"
#include "RecordingAnalyticsClient.h"

#include <QJsonArray>

namespace OnboardingTest {

using namespace AccountTest;

inline const QString googlePage = QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth?client_id=vorla");
// The accounts settings of a hosted backend with Google and Apple, and of the local service.
inline const QJsonObject hostedSettings{
    {"external", QJsonObject{{"apple", true}, {"email", true}, {"google", true}, {"phone", false}}},
    {"disable_signup", false}};
inline const QJsonObject localServiceSettings{
    {"external", QJsonObject{{"apple", false}, {"email", true}, {"google", false}, {"phone", false}}},
    {"disable_signup", false}};

// The account over a fake service, signed out (or signed in with `storedSession`), with the
// browser sign-in ready to start and a recording analytics client installed.
struct SignInFixture : AccountFixture
{
    explicit SignInFixture(bool storedSession = false, const QJsonObject &account = userJson(),
                           const QJsonObject &row = profileRow())
        : AccountFixture(storedSession, account)
    {
        Analytics::setClient(analytics);
        Analytics::setClock(&clock);
        fake.on("GET", "/auth/v1/authorize", ScriptedResponse::empty(302).withHeader("Location", googlePage.toUtf8()));
        // A hosted backend with both browser sign-ins on.
        fake.on("GET", "/auth/v1/settings", ScriptedResponse::json(hostedSettings));
        if (storedSession) {
            startReady(row);
        } else {
            answerNormally(row);
            start();
            settle([this] { return manager->phase() == AuthManager::AuthPhase::signedOut; });
        }
        manager->setBrowserOpener([this](QUrl url) { return openInBrowser(this, url); });
        baseline = analytics->captures().size();
    }
    ~SignInFixture()
    {
        Analytics::setClock(nullptr);
        Analytics::setClient(nullptr);
    }

    // The events recorded since the fixture was made, by name.
    QStringList events() const
    {
        QStringList names;
        for (qsizetype i = baseline; i < analytics->captures().size(); ++i)
            names.append(analytics->captures().at(i).event);
        return names;
    }
    // The properties of the index-th event since the start, common ones left out.
    QVariantMap properties(qsizetype index) const
    {
        QVariantMap p = analytics->captures().value(baseline + index).properties;
        p.remove(QStringLiteral("platform"));
        p.remove(QStringLiteral("app_version"));
        return p;
    }
    QString platformOf(qsizetype index) const
    {
        return analytics->captures().value(baseline + index).properties.value(QStringLiteral("platform")).toString();
    }
    // The browser: notes the page and answers whether it opened.
    static QCoro::Task<bool> openInBrowser(SignInFixture *fixture, QUrl url)
    {
        fixture->opened.append(url);
        co_return fixture->browserWorks;
    }

    // Lets events run without moving the clock until `done` holds.
    bool wait(const std::function<bool()> &done) { return settle(done, 0); }

    std::shared_ptr<RecordingAnalyticsClient> analytics = std::make_shared<RecordingAnalyticsClient>();
    QList<QUrl> opened;
    bool browserWorks = true;
    qsizetype baseline = 0;
};

} // namespace OnboardingTest
