#include "AccountFixture.h"
#include "JsonAssert.h"

#include <QSignalSpy>

Q_DECLARE_METATYPE(ScriptedResponse)
Q_DECLARE_METATYPE(UsernameAvailability)

using namespace AccountTest;
using Phase = AuthManager::AuthPhase;

namespace {

const QString takenMessage = QStringLiteral("That username is taken. Try another one.");
const QString usernameRule = QStringLiteral("Use 3–20 lowercase letters, numbers, or hyphens. Start and end with a letter or number.");

ScriptedResponse uniqueViolation()
{
    return ScriptedResponse::json(QJsonObject{{"code", "23505"}, {"message", "duplicate key value violates unique constraint \"profiles_username_key\""}}, 409);
}

ScriptedResponse serverFailure()
{
    return ScriptedResponse::json(QJsonObject{{"code", "XX000"}, {"message", "internal trouble"}}, 500);
}

// The one PATCH of "profiles" for the signed-in user, with its body.
void verifyProfileUpdate(const FakeBackend &fake, const QJsonObject &body)
{
    const auto patches = fake.requestsTo("PATCH", "/rest/v1/profiles");
    QCOMPARE(patches.size(), 1);
    QCOMPARE(patches.first().rawQuery, "id=eq." + userIdUpper);
    VORLA_COMPARE_JSON(patches.first().json(), body);
}

} // namespace

class TestAccountProfile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void profileIsLoadedIntoTheStore_data()
    {
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<bool>("isPublic");
        QTest::addColumn<QString>("avatarPath"); // appended to the public avatar address; empty: none
        QTest::addColumn<QString>("initials");

        QTest::newRow("temporary name, nulls") << profileRow("vorlar-0123456789ab", QJsonValue::Null, QJsonValue::Null, QJsonValue::Null)
                                               << "vorlar-0123456789ab" << "" << false << "" << "V";
        QTest::newRow("avatar path that makes no URL") << profileRow("ann", "Ann Lee", true, "5b1e/face 1.png")
                                                << "ann" << "Ann Lee" << true << "" << "AL";
        QTest::newRow("avatar path") << profileRow("ann", "Ann Lee", true, "5b1e/face.png")
                                     << "ann" << "Ann Lee" << true << "5b1e/face.png" << "AL";
        QTest::newRow("empty avatar, no visibility") << QJsonObject{{"username", "ann"}, {"avatar_path", ""}}
                                                     << "ann" << "" << false << "" << "A";
    }
    void profileIsLoadedIntoTheStore()
    {
        QFETCH(QJsonObject, row);
        QFETCH(QString, username);
        QFETCH(QString, displayName);
        QFETCH(bool, isPublic);
        QFETCH(QString, avatarPath);
        QFETCH(QString, initials);
        AccountFixture f(true);
        AuthManager *m = f.startReady(row);
        QVERIFY(m);
        QCOMPARE(m->username(), username);
        QCOMPARE(m->displayName(), displayName);
        QCOMPARE(m->initials(), initials);
        QCOMPARE(m->isProfilePublic(), isPublic);
        QCOMPARE(m->avatarURL(), avatarPath.isEmpty() ? QUrl()
                                                      : QUrl(f.fake.url().toString() + "/storage/v1/object/public/avatars/" + avatarPath));
        QVERIFY(m->profileLoadError().isEmpty());

        // The request: the four columns of the signed-in user's row, as one object.
        const auto loaded = launch(m->loadProfile());
        QVERIFY(f.settle([&] { return loaded->has_value(); }));
        QVERIFY(**loaded);
        const RecordedRequest r = f.fake.requestsTo("GET", "/rest/v1/profiles").value(0);
        QCOMPARE(r.rawQuery, "select=" + profileColumns + "&id=eq." + userIdUpper);
        QCOMPARE(r.header("Accept"), QByteArray("application/vnd.pgrst.object+json"));
    }

    void initialsOfTheAccount_data()
    {
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("initials");

        QTest::newRow("two words") << "ann lee" << "annlee" << "AL";
        QTest::newRow("only the first two words") << "Ann Maria Lee" << "ann" << "AM";
        QTest::newRow("one word") << "Ann" << "ann" << "A";
        QTest::newRow("several spaces") << "   ann    lee  " << "x" << "AL";
        QTest::newRow("emoji keeps its whole character") << "\U0001F44D\U0001F3FD fan" << "x"
                                                        << "\U0001F44D\U0001F3FDF";
        QTest::newRow("flag") << "\U0001F1F5\U0001F1F9 porto" << "x" << "\U0001F1F5\U0001F1F9P";
        QTest::newRow("combining mark") << QString("e\u0301lodie lune") << "x" << QString("E\u0301L");
        QTest::newRow("no display name: the username") << "" << "ann.lee" << "A";
        QTest::newRow("spaces only: the username") << "   " << "ann" << "A";
        QTest::newRow("neither") << "" << "" << "?";
        QTest::newRow("spaces in both") << "  " << " " << "?";
        QTest::newRow("lower-case sharp s") << "\u00DFtra" << "x" << "SS";
    }
    void initialsOfTheAccount()
    {
        QFETCH(QString, displayName);
        QFETCH(QString, username);
        QFETCH(QString, initials);
        QCOMPARE(AuthManager::initialsFor(displayName, username), initials);
    }

    void initialsFollowTheProfile()
    {
        AccountFixture f(true);
        AuthManager *m = f.startReady(profileRow("ann", "Ann Lee", true, QJsonValue::Null));
        QVERIFY(m);
        QSignalSpy changed(m, &AuthManager::initialsChanged);
        m->applyProfileRow(*ProfileRow::fromJson(profileRow("ann", "Ann Lane", true, QJsonValue::Null)));
        QCOMPARE(changed.size(), 0); // same initials
        m->applyProfileRow(*ProfileRow::fromJson(profileRow("bob", QJsonValue::Null, true, QJsonValue::Null)));
        QCOMPARE(m->initials(), "B");
        QCOMPARE(changed.size(), 1);
    }

    void failedLoadKeepsTheProfileAndReportsIt()
    {
        AccountFixture f(true);
        AuthManager *m = f.startReady(profileRow("ann"));
        QVERIFY(m);
        f.fake.on("GET", "/rest/v1/profiles",
                  ScriptedResponse::json(QJsonObject{{"code", "PGRST116"}, {"message", "JSON object requested, multiple (or no) rows returned"}}, 406));
        auto loaded = launch(m->loadProfile());
        QVERIFY(f.settle([&] { return loaded->has_value(); }));
        QCOMPARE(**loaded, false);
        QCOMPARE(m->profileLoadError(), "JSON object requested, multiple (or no) rows returned");
        QCOMPARE(m->username(), "ann");

        f.fake.on("GET", "/rest/v1/profiles", ScriptedResponse::json(QJsonObject{{"username", 42}}));
        loaded = launch(m->loadProfile());
        QVERIFY(f.settle([&] { return loaded->has_value(); }));
        QCOMPARE(**loaded, false);
        QCOMPARE(m->profileLoadError(), "The server's answer could not be read.");

        f.fake.on("GET", "/rest/v1/profiles", ScriptedResponse::json(profileRow("ann2")));
        loaded = launch(m->loadProfile());
        QVERIFY(f.settle([&] { return loaded->has_value(); }));
        QVERIFY(**loaded);
        QVERIFY(m->profileLoadError().isEmpty());
        QCOMPARE(m->username(), "ann2");
    }

    void withoutAUserNothingIsLoaded()
    {
        AccountFixture f;
        f.start();
        QVERIFY(f.settle([&] { return f.manager->phase() == Phase::signedOut; }));
        const auto loaded = launch(f.manager->loadProfile());
        QVERIFY(f.settle([&] { return loaded->has_value(); }));
        QCOMPARE(**loaded, false);
        QVERIFY(f.fake.requests().isEmpty());
    }

    void anAnswerForAnAccountThatLeftIsDropped()
    {
        AccountFixture f(true);
        bool hold = false;
        f.fake.setHandler([&hold](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
            if (r.path != "/rest/v1/profiles")
                return ScriptedResponse::error(404, "none", "none");
            if (hold)
                return std::nullopt;
            return ScriptedResponse::json(profileRow("ann"));
        });
        AuthManager *m = f.startReady(QJsonObject());
        QVERIFY(m);
        QCOMPARE(m->username(), "ann");

        hold = true;
        const auto loaded = launch(m->loadProfile());
        QVERIFY(f.settle([&] { return f.fake.heldCount() == 1; }, 0));
        m->resetToSignedOut(); // the account leaves while the answer is on its way
        f.fake.answerHeld(ScriptedResponse::json(profileRow("mallory", "Mallory", true, "m.png")));
        QVERIFY(f.settle([&] { return loaded->has_value(); }, 0));
        QCOMPARE(**loaded, false);
        QVERIFY(m->username().isEmpty());
        QVERIFY(m->displayName().isEmpty());
        QVERIFY(!m->isProfilePublic());
        QVERIFY(m->avatarURL().isEmpty());
        QVERIFY(m->profileLoadError().isEmpty());
    }

    void propertiesNotifyOnlyOnChange()
    {
        AccountFixture f(true);
        AuthManager *m = f.startReady(profileRow("ann", "Ann", false));
        QVERIFY(m);
        QSignalSpy usernames(m, &AuthManager::usernameChanged);
        QSignalSpy names(m, &AuthManager::displayNameChanged);
        QSignalSpy visibility(m, &AuthManager::isProfilePublicChanged);
        QSignalSpy avatars(m, &AuthManager::avatarURLChanged);
        QSignalSpy loadErrors(m, &AuthManager::profileLoadErrorChanged);
        ProfileRow row{std::nullopt, QString("ann"), QString("Ann"), false, std::nullopt};
        m->applyProfileRow(row);
        QCOMPARE(usernames.size() + names.size() + visibility.size() + avatars.size() + loadErrors.size(), 0);
        row.username = "bea";
        row.avatar_path = "a.png";
        m->applyProfileRow(row);
        m->applyProfileRow(row);
        QCOMPARE(usernames.size(), 1);
        QCOMPARE(avatars.size(), 1);
        QCOMPARE(names.size(), 0);
        QCOMPARE(visibility.size(), 0);
    }

    void resetPostsEvenWhenAlreadySignedOut()
    {
        AccountFixture f(true);
        AuthManager *m = f.startReady();
        QVERIFY(m);
        PhasePosts posts(f.manager);
        QSignalSpy phases(m, &AuthManager::phaseChanged);
        m->resetToSignedOut();
        QCOMPARE(m->phase(), Phase::signedOut);
        QVERIFY(!m->isSignedIn());
        QVERIFY(m->username().isEmpty());
        m->resetToSignedOut();
        QCOMPARE(posts.phases, (QList<Phase>{Phase::signedOut, Phase::signedOut}));
        QCOMPARE(phases.size(), 1);
    }

    void isAdminComparesTheAddressExactly_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("isAdmin");
        QTest::newRow("administrator") << "admin@vorla.design" << true;
        QTest::newRow("other letter case") << "Admin@vorla.design" << false;
        QTest::newRow("someone else") << "ann@example.com" << false;
        QTest::newRow("no address") << "" << false;
    }
    void isAdminComparesTheAddressExactly()
    {
        QFETCH(QString, email);
        QFETCH(bool, isAdmin);
        AccountFixture f(true, userJson(userId, email));
        f.answerNormally();
        f.start();
        QSignalSpy users(f.manager.get(), &AuthManager::currentUserChanged);
        QVERIFY(!f.manager->isAdmin());
        QVERIFY(f.settle([&] { return f.manager->phase() == Phase::ready; }));
        QCOMPARE(f.manager->email(), email);
        QCOMPARE(f.manager->isAdmin(), isAdmin);
        QCOMPARE(users.size(), 1); // the refreshed session carries the same user
    }

    void saveIdentityValidatesThenWrites_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<int>("status"); // the service's answer; 0: no request expected
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("usernameMessage");
        QTest::addColumn<QString>("displayNameMessage");
        QTest::addColumn<QString>("formMessage");
        using K = IdentitySaveOutcome::Kind;
        QTest::newRow("trimmed and lower-cased") << "  Pixel-Studio\n" << " Pixel Studio " << 204 << int(K::saved) << "" << "" << "";
        QTest::newRow("blank display name") << "pixel" << "   " << 0 << int(K::invalid) << "" << "Enter the name you want people to see." << "";
        QTest::newRow("username rule") << "a" << "Ann" << 0 << int(K::invalid) << usernameRule << "" << "";
        QTest::newRow("reserved") << "Admin" << "Ann" << 0 << int(K::invalid) << "That username is reserved. Try another one." << "" << "";
        QTest::newRow("taken") << "pixel" << "Ann" << 409 << int(K::invalid) << takenMessage << "" << "";
        QTest::newRow("service failure") << "pixel" << "Ann" << 500 << int(K::failed) << "" << ""
                                         << "We couldn’t save your details. Please try again.";
    }
    void saveIdentityValidatesThenWrites()
    {
        QFETCH(QString, username);
        QFETCH(QString, displayName);
        QFETCH(int, status);
        QFETCH(int, kind);
        QFETCH(QString, usernameMessage);
        QFETCH(QString, displayNameMessage);
        QFETCH(QString, formMessage);
        AccountFixture f(true);
        AuthManager *m = f.startReady(profileRow("vorlar-0123456789ab", "Old"));
        QVERIFY(m);
        f.fake.on("PATCH", "/rest/v1/profiles", status == 409 ? uniqueViolation()
                                                : status == 500 ? serverFailure()
                                                                : ScriptedResponse::empty(204));
        const auto outcome = launch(m->saveIdentity(username, displayName));
        QVERIFY(f.settle([&] { return outcome->has_value(); }));
        const IdentitySaveOutcome &o = **outcome;
        QCOMPARE(int(o.kind), kind);
        QCOMPARE(o.errors.username.value_or(QString()), usernameMessage);
        QCOMPARE(o.errors.displayName.value_or(QString()), displayNameMessage);
        QCOMPARE(o.message, formMessage);
        QVERIFY(m->error().isEmpty());
        if (status == 0) {
            QVERIFY(f.fake.requests().isEmpty());
            return;
        }
        if (o.kind == IdentitySaveOutcome::Kind::saved) {
            verifyProfileUpdate(f.fake, QJsonObject{{"username", "pixel-studio"}, {"display_name", "Pixel Studio"}});
            QCOMPARE(m->username(), "pixel-studio");
            QCOMPARE(m->displayName(), "Pixel Studio");
        } else {
            QCOMPARE(m->username(), "vorlar-0123456789ab");
            QCOMPARE(m->displayName(), "Old");
        }
    }

    void saveIdentityWithoutASession()
    {
        AccountFixture f;
        f.start();
        QVERIFY(f.settle([&] { return f.manager->phase() == Phase::signedOut; }));
        const auto outcome = launch(f.manager->saveIdentity("pixel", "Pixel"));
        QVERIFY(f.settle([&] { return outcome->has_value(); }));
        QCOMPARE((*outcome)->kind, IdentitySaveOutcome::Kind::failed);
        QCOMPARE((*outcome)->message, "Your session expired. Sign in again, then finish your profile.");
        QVERIFY(f.fake.requests().isEmpty());
    }

    void updateUsernameFollowsTheIdentityRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("status"); // 0: no request expected
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("error");
        QTest::newRow("trimmed and lower-cased") << "  Grid \t" << 204 << "grid" << "";
        QTest::newRow("line breaks trimmed too") << "grid\n" << 204 << "grid" << "";
        QTest::newRow("only a line break") << "\n" << 0 << "" << "Username cannot be empty";
        QTest::newRow("username rule") << "has space" << 0 << "" << usernameRule;
        QTest::newRow("reserved") << "pricing" << 0 << "" << "That username is reserved. Try another one.";
        QTest::newRow("temporary") << "vorlar-0123456789ab" << 0 << ""
                                   << "Choose your own username instead of a temporary vorlar- username.";
        QTest::newRow("taken") << "grid" << 409 << "grid" << takenMessage;
        QTest::newRow("service failure") << "grid" << 500 << "grid" << "internal trouble";
    }
    void updateUsernameFollowsTheIdentityRules()
    {
        QFETCH(QString, name);
        QFETCH(int, status);
        QFETCH(QString, sent);
        QFETCH(QString, error);
        AccountFixture f(true);
        AuthManager *m = f.startReady(profileRow("ann"));
        QVERIFY(m);
        f.fake.on("PATCH", "/rest/v1/profiles", status == 409 ? uniqueViolation()
                                                : status == 500 ? serverFailure()
                                                                : ScriptedResponse::empty(204));
        const auto stored = launch(m->updateUsername(name));
        QVERIFY(f.settle([&] { return stored->has_value(); }));
        QCOMPARE(**stored, error.isEmpty());
        QCOMPARE(m->error(), error);
        QCOMPARE(m->username(), error.isEmpty() ? sent : QString("ann"));
        if (status == 0)
            QVERIFY(f.fake.requests().isEmpty());
        else
            verifyProfileUpdate(f.fake, QJsonObject{{"username", sent}});
    }

    void fieldUpdatesSendOneColumn_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("display name") << "displayName:\tAnn Lee " << QJsonObject{{"display_name", "Ann Lee"}};
        QTest::newRow("display name cleared") << "displayName:   " << QJsonObject{{"display_name", QJsonValue::Null}};
        QTest::newRow("public") << "public:true" << QJsonObject{{"is_profile_public", true}};
        QTest::newRow("private") << "public:false" << QJsonObject{{"is_profile_public", false}};
    }
    void fieldUpdatesSendOneColumn()
    {
        QFETCH(QString, operation);
        QFETCH(QJsonObject, body);
        AccountFixture f(true);
        AuthManager *m = f.startReady(profileRow("ann", "Ann", true));
        QVERIFY(m);
        f.fake.on("PATCH", "/rest/v1/profiles", ScriptedResponse::empty(204));
        const QString argument = operation.section(':', 1);
        const auto stored = operation.startsWith("displayName")
                                ? launch(m->updateDisplayName(argument))
                                : launch(m->setProfilePublic(argument == "true"));
        QVERIFY(f.settle([&] { return stored->has_value(); }));
        QVERIFY(**stored);
        verifyProfileUpdate(f.fake, body);
        if (operation.startsWith("displayName"))
            QCOMPARE(m->displayName(), body.value("display_name").toString());
        else
            QCOMPARE(m->isProfilePublic(), body.value("is_profile_public").toBool());

        // A failure leaves the store as it was and reports the service's text.
        f.fake.on("PATCH", "/rest/v1/profiles", serverFailure());
        const QString before = m->displayName();
        const bool wasPublic = m->isProfilePublic();
        const auto failed = operation.startsWith("displayName") ? launch(m->updateDisplayName("Other"))
                                                                : launch(m->setProfilePublic(!wasPublic));
        QVERIFY(f.settle([&] { return failed->has_value(); }));
        QCOMPARE(**failed, false);
        QCOMPARE(m->error(), "internal trouble");
        QCOMPARE(m->displayName(), before);
        QCOMPARE(m->isProfilePublic(), wasPublic);
    }

    void updatesNeedASignedInUser()
    {
        AccountFixture f;
        f.start();
        QVERIFY(f.settle([&] { return f.manager->phase() == Phase::signedOut; }));
        AuthManager *m = f.manager.get();
        const QList<std::function<QCoro::Task<bool>()>> updates{
            [m] { return m->updateUsername("grid"); },
            [m] { return m->updateDisplayName("Ann"); },
            [m] { return m->setProfilePublic(true); },
        };
        for (const auto &update : updates) {
            const auto stored = launch(update());
            QVERIFY(f.settle([&] { return stored->has_value(); }));
            QCOMPARE(**stored, false);
            QCOMPARE(f.manager->error(), "Not signed in");
        }
        QVERIFY(f.fake.requests().isEmpty());
    }

    void credentialUpdatesGoToTheAuthService()
    {
        AccountFixture f(true);
        AuthManager *m = f.startReady();
        QVERIFY(m);
        f.fake.on("PUT", "/auth/v1/user", ScriptedResponse::json(userJson()));
        auto stored = launch(m->updateEmail("new@example.com"));
        QVERIFY(f.settle([&] { return stored->has_value(); }));
        QVERIFY(**stored);
        stored = launch(m->updatePassword("correct horse"));
        QVERIFY(f.settle([&] { return stored->has_value(); }));
        QVERIFY(**stored);
        const auto puts = f.fake.requestsTo("PUT", "/auth/v1/user");
        QCOMPARE(puts.size(), 2);
        // A new address goes with a code challenge: its confirmation link returns a code.
        QJsonObject emailChange = puts.at(0).json().toObject();
        QVERIFY(!emailChange.take("code_challenge").toString().isEmpty());
        VORLA_COMPARE_JSON(emailChange, (QJsonObject{{"email", "new@example.com"}, {"code_challenge_method", "s256"}}));
        VORLA_COMPARE_JSON(puts.at(1).json(), (QJsonObject{{"password", "correct horse"}}));
        QCOMPARE(puts.at(0).header("Authorization"), QByteArray("Bearer fresh-access"));

        f.fake.on("PUT", "/auth/v1/user", ScriptedResponse::json(QJsonObject{{"error_code", "weak_password"}, {"msg", "Password is too weak"}}, 422));
        stored = launch(m->updatePassword("x"));
        QVERIFY(f.settle([&] { return stored->has_value(); }));
        QCOMPARE(**stored, false);
        QCOMPARE(m->error(), "Password is too weak");
        m->clearError();
        QVERIFY(m->error().isEmpty());
    }

    void usernameAvailability_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<UsernameAvailability>("available");
        QTest::newRow("free") << ScriptedResponse::json(QJsonArray{}) << UsernameAvailability::available;
        QTest::newRow("taken") << ScriptedResponse::json(QJsonArray{QJsonObject{{"id", userIdUpper}}}) << UsernameAvailability::taken;
        QTest::newRow("service failure") << serverFailure() << UsernameAvailability::failed;
        QTest::newRow("not a list") << ScriptedResponse::json(QJsonObject{{"id", 1}}) << UsernameAvailability::failed;
    }
    void usernameAvailability()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(UsernameAvailability, available);
        AccountFixture f(true);
        AuthManager *m = f.startReady();
        QVERIFY(m);
        f.fake.on("GET", "/rest/v1/profiles", answer);
        const auto result = launch(m->isUsernameAvailable(" Pixel"));
        QVERIFY(f.settle([&] { return result->has_value(); }));
        QCOMPARE(**result, available);
        QCOMPARE(f.fake.requests().value(0).rawQuery, "select=id&username=eq.%20pixel"); // lower-cased, not trimmed
    }

    void noActivityCountsSamplesAndSaves_data()
    {
        QTest::addColumn<QByteArray>("samples");
        QTest::addColumn<QByteArray>("saves");
        QTest::addColumn<bool>("noActivity");
        QTest::newRow("nothing yet") << QByteArray("*/0") << QByteArray("*/0") << true;
        QTest::newRow("counts left out") << QByteArray() << QByteArray() << true;
        QTest::newRow("one save") << QByteArray("*/0") << QByteArray("0-0/1") << false;
        QTest::newRow("count fails") << QByteArray("fail") << QByteArray("*/0") << false;
    }
    void noActivityCountsSamplesAndSaves()
    {
        QFETCH(QByteArray, samples);
        QFETCH(QByteArray, saves);
        QFETCH(bool, noActivity);
        AccountFixture f(true);
        AuthManager *m = f.startReady();
        QVERIFY(m);
        auto answer = [](const QByteArray &range) {
            if (range == "fail")
                return ScriptedResponse::empty(503); // a HEAD answer carries no body
            ScriptedResponse r = ScriptedResponse::empty(200);
            if (!range.isEmpty())
                r.withHeader("Content-Range", range);
            return r;
        };
        f.fake.on("HEAD", "/rest/v1/samples", answer(samples));
        f.fake.on("HEAD", "/rest/v1/saves", answer(saves));
        const auto result = launch(m->hasNoActivity());
        QVERIFY(f.settle([&] { return result->has_value(); }));
        QCOMPARE(**result, noActivity);
        for (const QString table : {"samples", "saves"}) {
            const RecordedRequest r = f.fake.requestsTo("HEAD", "/rest/v1/" + table).value(0);
            QCOMPARE(r.rawQuery, "select=id&user_id=eq." + userIdUpper);
            QCOMPARE(r.header("Prefer"), QByteArray("count=exact"));
        }
    }
};

QTEST_GUILESS_MAIN(TestAccountProfile)
#include "tst_accountprofile.moc"
