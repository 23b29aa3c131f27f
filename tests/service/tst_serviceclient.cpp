// The app's own backend client against the real local service: accounts, the profile row,
// designs written and read with the sync's row type, saves read with the library's decoder,
// paging and count-only requests, screenshots through the storage client, and the realtime
// channel the sync listens on.

#include "BackendClient.h"
#include "MemorySessionStorage.h"
#include "RealtimeChannel.h"
#include "StorageBucket.h"
#include "RemoteSampleRow.h"
#include "SavedSampleRow.h"
#include "ServiceFixture.h"
#include "UuidText.h"
#include "AwaitTask.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

namespace {

Sample design(const QString &name, const QDateTime &at, bool isPublic = false)
{
    Sample sample;
    sample.id = QUuid::createUuid();
    sample.name = name;
    sample.categoryName = QStringLiteral("Cards");
    sample.platform = QStringLiteral("web");
    sample.platformConfidence = 0.5;
    sample.tokensData = R"({"colors":[{"id":"c1","hex":"#336699","role":"primary"}],"suggestedTags":["grid"]})";
    sample.createdAt = at;
    sample.updatedAt = at;
    sample.isPublic = isPublic;
    sample.tagsRaw = QStringLiteral("grid, dense");
    return sample;
}

} // namespace

class TestServiceClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<ServiceFixture>();
        QVERIFY2(m_fixture->start(), qPrintable(m_fixture->error));
        m_ann = makeClient();
        m_bob = makeClient();
    }
    void cleanup()
    {
        m_ann.reset();
        m_bob.reset();
        m_fixture.reset();
    }

    void signsUpAndReadsTheProfileRow()
    {
        const QJsonObject metadata{{"username", "vorlar-0a1b2c3d4e5f"}, {"signup_platform", "macos"}, {"signup_method", "email"}};
        const auto signedUp = await(m_ann->auth()->signUp(QStringLiteral("ann@example.com"), QStringLiteral("secret-pass"), metadata));
        QVERIFY2(signedUp.has_value(), qPrintable(signedUp ? QString() : signedUp.error().message));
        QVERIFY(signedUp->session.has_value());
        const QString id = signedUp->session->user.id;
        QVERIFY(UuidText::parse(id).has_value());

        const BackendResult profile = await(m_ann->from(QStringLiteral("profiles"))
                                                .select(QStringLiteral("username, display_name, is_profile_public, avatar_path"))
                                                .eq(QStringLiteral("id"), UuidText::upper(*UuidText::parse(id)))
                                                .single()
                                                .execute());
        QVERIFY2(profile.has_value(), qPrintable(profile ? QString() : profile.error().message));
        QCOMPARE(profile->object.value("username").toString(), QStringLiteral("vorlar-0a1b2c3d4e5f"));
        QVERIFY(profile->object.value("display_name").isNull());

        // The same e-mail again is refused with the auth service's code.
        const auto again = await(m_bob->auth()->signUp(QStringLiteral("ann@example.com"), QStringLiteral("other-pass")));
        QVERIFY(!again.has_value());
        QCOMPARE(again.error().code, QStringLiteral("user_already_exists"));
    }

    void signsInRefreshesAndSignsOut()
    {
        signUp(*m_ann, QStringLiteral("ann@example.com"));
        const AuthResult signedIn = await(m_bob->auth()->signIn(QStringLiteral("ann@example.com"), QStringLiteral("secret-pass")));
        QVERIFY(signedIn.has_value());
        const AuthResult wrong = await(m_bob->auth()->signIn(QStringLiteral("ann@example.com"), QStringLiteral("nope-nope")));
        QVERIFY(!wrong.has_value());
        QCOMPARE(wrong.error().code, QStringLiteral("invalid_credentials"));

        const QString before = m_bob->auth()->currentSession()->refreshToken;
        const AuthResult refreshed = await(m_bob->auth()->refreshSession());
        QVERIFY(refreshed.has_value());
        QVERIFY(refreshed->refreshToken != before);
        const auto updated = await(m_bob->auth()->updateUser(UserAttributes{.data = QJsonObject{{"theme", "dark"}}}));
        QVERIFY(updated.has_value());
        QCOMPARE(updated->userMetadata.value("theme").toString(), QStringLiteral("dark"));

        QVERIFY(await(m_bob->auth()->signOut()).has_value());
        QVERIFY(!m_bob->auth()->currentSession().has_value());
        // Signed out, the client reads as the anonymous key: no private rows, no error.
        const BackendResult anonymous = await(m_bob->from(QStringLiteral("samples")).select().execute());
        QVERIFY(anonymous.has_value());
        QCOMPARE(anonymous->rows.size(), 0);
    }

    void writesAndReadsDesignsAsTheSyncDoes()
    {
        const QUuid owner = signUp(*m_ann, QStringLiteral("ann@example.com"));
        const Sample sample = design(QStringLiteral("Pricing cards"), m_fixture->clock.now());
        const RemoteSampleRow row(sample, owner, QStringLiteral("%1/%2.png").arg(UuidText::lower(owner), UuidText::lower(sample.id)));
        const auto encoded = row.encode();
        QVERIFY(encoded.has_value());
        const BackendResult upserted = await(m_ann->from(QStringLiteral("samples")).upsert(*encoded).select().execute());
        QVERIFY2(upserted.has_value(), qPrintable(upserted ? QString() : upserted.error().message));
        QCOMPARE(upserted->rows.size(), 1);
        const auto stored = RemoteSampleRow::decode(upserted->rows.first());
        QVERIFY(stored.has_value());
        // The same row, down to the dates' milliseconds (a document's key order is the database's).
        QCOMPARE(QJsonValue(*stored->encode()), QJsonValue(*encoded));

        const BackendResult favourite = await(m_ann->from(QStringLiteral("samples"))
                                                  .update(QJsonObject{{"is_favorite", true}})
                                                  .eq(QStringLiteral("id"), UuidText::upper(sample.id))
                                                  .select(QStringLiteral("id, is_favorite"))
                                                  .single()
                                                  .execute());
        QVERIFY(favourite.has_value());
        QCOMPARE(favourite->object.value("is_favorite"), QJsonValue(true));

        // Paging as the sync run does: 500 rows a page, ordered by id, until a short page.
        QJsonArray rows;
        for (int i = 0; i < 1100; ++i)
            rows.append(*RemoteSampleRow(design(QStringLiteral("d%1").arg(i), m_fixture->clock.now()), owner).encode());
        QVERIFY(await(m_ann->from(QStringLiteral("samples")).insert(rows).execute()).has_value());
        QList<QUuid> ids;
        for (qint64 from = 0;; from += 500) {
            const BackendResult page = await(m_ann->from(QStringLiteral("samples"))
                                                 .select(RemoteSampleRow::selectColumns())
                                                 .eq(QStringLiteral("user_id"), UuidText::upper(owner))
                                                 .order(QStringLiteral("id"))
                                                 .range(from, from + 499)
                                                 .execute());
            QVERIFY(page.has_value());
            for (const QJsonValue &json : page->rows) {
                const auto decoded = RemoteSampleRow::decode(json);
                QVERIFY(decoded.has_value());
                ids.append(decoded->id);
            }
            if (page->rows.size() < 500)
                break;
        }
        QCOMPARE(ids.size(), 1101);
        QVERIFY(std::is_sorted(ids.begin(), ids.end(), [](const QUuid &a, const QUuid &b) {
            return UuidText::lower(a) < UuidText::lower(b);
        }));

        const BackendResult counted = await(m_ann->from(QStringLiteral("samples"))
                                                .select(QStringLiteral("id"))
                                                .eq(QStringLiteral("user_id"), UuidText::upper(owner))
                                                .count()
                                                .head()
                                                .execute());
        QVERIFY(counted.has_value());
        QCOMPARE(counted->count, std::optional<qint64>(1101));
        QVERIFY(counted->body.isEmpty());
    }

    void savesAnotherPersonsDesign()
    {
        const QUuid ann = signUp(*m_ann, QStringLiteral("ann@example.com"));
        const QUuid bob = signUp(*m_bob, QStringLiteral("bob@example.com"));
        await(m_ann->from(QStringLiteral("profiles")).update(QJsonObject{{"display_name", "Ann"}, {"is_profile_public", true}})
                  .eq(QStringLiteral("id"), UuidText::upper(ann)).execute());
        const Sample sample = design(QStringLiteral("Landing"), m_fixture->clock.now(), true);
        QVERIFY(await(m_ann->from(QStringLiteral("samples")).upsert(*RemoteSampleRow(sample, ann).encode()).execute()).has_value());

        const QJsonObject save{{"user_id", UuidText::upper(bob)}, {"sample_id", UuidText::upper(sample.id)}};
        QVERIFY(await(m_bob->from(QStringLiteral("saves")).insert(save).execute()).has_value());
        const BackendResult duplicate = await(m_bob->from(QStringLiteral("saves")).insert(save).execute());
        QVERIFY(!duplicate.has_value());
        QCOMPARE(duplicate.error().code, QStringLiteral("23505"));
        QCOMPARE(duplicate.error().status, 409);

        const BackendResult saves = await(m_bob->from(QStringLiteral("saves"))
                                              .select(SavedSampleRow::selectColumns())
                                              .eq(QStringLiteral("user_id"), UuidText::upper(bob))
                                              .order(QStringLiteral("created_at"), OrderOptions{.ascending = false})
                                              .order(QStringLiteral("id"))
                                              .execute());
        QVERIFY(saves.has_value());
        QCOMPARE(saves->rows.size(), 1);
        const auto decoded = SavedSampleRow::decode(saves->rows.first(), m_fixture->url());
        QVERIFY(decoded.has_value() && decoded->has_value());
        QCOMPARE((*decoded)->sampleID, sample.id);
        QCOMPARE((*decoded)->name, QStringLiteral("Landing"));
        QCOMPARE((*decoded)->ownerDisplayName, std::optional<QString>(QStringLiteral("Ann")));
        QCOMPARE((*decoded)->colorsHex, QStringList{QStringLiteral("#336699")});
    }

    void storesScreenshotsThroughTheStorageClient()
    {
        const QUuid ann = signUp(*m_ann, QStringLiteral("ann@example.com"));
        signUp(*m_bob, QStringLiteral("bob@example.com"));
        const QString path = UuidText::upper(ann) + QStringLiteral("/shot.png");
        const QByteArray png = QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==");
        const UploadOptions asPng{.contentType = QStringLiteral("image/png")};
        QVERIFY(await(m_ann->storage(QStringLiteral("screenshots")).upload(path, png, asPng)).has_value());
        const BackendResult downloaded = await(m_ann->storage(QStringLiteral("screenshots")).download(path));
        QVERIFY(downloaded.has_value());
        QCOMPARE(downloaded->body, png);
        // Another account neither overwrites nor removes it.
        const BackendResult foreign = await(m_bob->storage(QStringLiteral("screenshots")).update(path, "x", asPng));
        QVERIFY(!foreign.has_value());
        QCOMPARE(foreign.error().status, 403);
        QVERIFY(await(m_bob->storage(QStringLiteral("screenshots")).remove({path})).has_value());
        QVERIFY(await(m_ann->storage(QStringLiteral("screenshots")).download(path)).has_value());
        QVERIFY(await(m_ann->storage(QStringLiteral("screenshots")).remove({path})).has_value());
        QVERIFY(!await(m_ann->storage(QStringLiteral("screenshots")).download(path)).has_value());
    }

    void receivesOwnChangesOnTheRealtimeChannel()
    {
        const QUuid ann = signUp(*m_ann, QStringLiteral("ann@example.com"));
        const QUuid bob = signUp(*m_bob, QStringLiteral("bob@example.com"));
        QStringList received;
        RealtimeChannel *channel = m_ann->realtime()->channel(QStringLiteral("user-data-") + UuidText::upper(ann).left(8));
        channel->onPostgresChanges({.table = QStringLiteral("samples"), .filter = QStringLiteral("user_id=eq.") + UuidText::upper(ann)},
                                   [&](const RealtimeChange &change) {
                                       // A deleted row comes as its key alone.
                                       received.append(change.type + QLatin1Char(' ') + change.record.value("name").toString()
                                                       + change.oldRecord.value("id").toString());
                                   });
        QSignalSpy status(channel, &RealtimeChannel::statusChanged);
        channel->subscribe();
        QTRY_VERIFY(!status.isEmpty());
        QCOMPARE(status.first().first().value<RealtimeChannelStatus>(), RealtimeChannelStatus::Subscribed);

        const Sample first = design(QStringLiteral("First"), m_fixture->clock.now());
        QVERIFY(await(m_ann->from(QStringLiteral("samples")).upsert(*RemoteSampleRow(first, ann).encode()).execute()).has_value());
        const Sample other = design(QStringLiteral("Bob's"), m_fixture->clock.now());
        QVERIFY(await(m_bob->from(QStringLiteral("samples")).upsert(*RemoteSampleRow(other, bob).encode()).execute()).has_value());
        QVERIFY(await(m_ann->from(QStringLiteral("samples")).remove().eq(QStringLiteral("id"), UuidText::upper(first.id)).execute())
                    .has_value());
        QTRY_COMPARE(received, QStringList({"INSERT First", "DELETE " + UuidText::lower(first.id)}));
    }

private:
    std::unique_ptr<BackendClient> makeClient()
    {
        ServiceEndpoints endpoints;
        endpoints.backendProjectURL = m_fixture->url();
        endpoints.backendAnonKey = m_fixture->anonKey();
        BackendOptions options;
        options.clock = &m_fixture->clock;
        return std::make_unique<BackendClient>(endpoints, std::make_shared<MemorySessionStorage>(), options);
    }

    QUuid signUp(BackendClient &client, const QString &email)
    {
        const auto signedUp = await(client.auth()->signUp(email, QStringLiteral("secret-pass")));
        if (!signedUp || !signedUp->session)
            return {};
        return *UuidText::parse(signedUp->session->user.id);
    }

    std::unique_ptr<ServiceFixture> m_fixture;
    std::unique_ptr<BackendClient> m_ann;
    std::unique_ptr<BackendClient> m_bob;
};

QTEST_GUILESS_MAIN(TestServiceClient)
#include "tst_serviceclient.moc"
