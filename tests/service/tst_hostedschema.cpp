// The hosted project's database (service/postgres) on a throw-away PostgreSQL cluster: the
// migrations apply twice without change, the schema equals the local service's table by
// table, the row policies let each person see and write what the local service's row rules
// allow, and the remote procedures take the arguments and answer the columns the local
// service does.

#include "PostgresCluster.h"
#include "RowRules.h"
#include "SchemaMigrator.h"
#include "SchemaShape.h"
#include "ServiceDatabase.h"
#include "ServiceFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

const QString ann = QStringLiteral("a0000000-0000-4000-8000-000000000001");
const QString bob = QStringLiteral("b0000000-0000-4000-8000-000000000002");
const QString cat = QStringLiteral("c0000000-0000-4000-8000-000000000003");
const QString annPublic = QStringLiteral("5a000000-0000-4000-8000-000000000001");
const QString annPrivate = QStringLiteral("5a000000-0000-4000-8000-000000000002");
const QString bobPublic = QStringLiteral("5a000000-0000-4000-8000-000000000003");
const QString bobPrivate = QStringLiteral("5a000000-0000-4000-8000-000000000004");
const QString annShelf = QStringLiteral("c011ec70-0000-4000-8000-000000000001");
const QString bobShelf = QStringLiteral("c011ec70-0000-4000-8000-000000000002");
const QString heldHash = QString(64, QLatin1Char('a'));

// Who runs a query: "ann" and "bob" signed in, "anon" with the public key, "postgres" as the
// project's owner (no role change, no policies).
QString claimsOf(const QString &who)
{
    if (who == QLatin1String("ann"))
        return QStringLiteral(R"({"sub":"%1","role":"authenticated"})").arg(ann);
    if (who == QLatin1String("bob"))
        return QStringLiteral(R"({"sub":"%1","role":"authenticated"})").arg(bob);
    return QStringLiteral(R"({"role":"anon"})");
}

// Makes the rest of the transaction run as `who` does through the project's API: the client
// role and the token's claims.
bool actAs(QSqlQuery &query, const QString &who)
{
    if (who == QLatin1String("postgres"))
        return true;
    const QString role = who == QLatin1String("anon") ? QStringLiteral("anon") : QStringLiteral("authenticated");
    if (!query.exec(QStringLiteral("SET LOCAL ROLE ") + role))
        return false;
    query.prepare(QStringLiteral("SELECT set_config('request.jwt.claims', ?, true)"));
    query.addBindValue(claimsOf(who));
    return query.exec();
}

// The placeholders of the query table: {ann}, {annPublic}…
QString expand(QString text)
{
    const std::pair<const char *, QString> names[] = {
        {"{ann}", ann},           {"{bob}", bob},         {"{cat}", cat},         {"{annPublic}", annPublic},
        {"{annPrivate}", annPrivate}, {"{bobPublic}", bobPublic}, {"{bobPrivate}", bobPrivate},
        {"{annShelf}", annShelf}, {"{bobShelf}", bobShelf}, {"{heldHash}", heldHash}};
    for (const auto &[name, value] : names)
        text.replace(QLatin1String(name), value);
    return text;
}

// "SQLSTATE message" of a failed statement, the message's first line only.
QString failure(const QSqlQuery &query)
{
    QString text = query.lastError().databaseText().trimmed();
    if (text.startsWith(QLatin1String("ERROR:")))
        text = text.mid(6).trimmed();
    return query.lastError().nativeErrorCode() + QLatin1Char(' ') + text.section(QLatin1Char('\n'), 0, 0);
}

QStringList rowsOf(QSqlQuery &query)
{
    QStringList rows;
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < query.record().count(); ++i)
            values.append(query.value(i).isNull() ? QStringLiteral("null") : query.value(i).toString());
        rows.append(values.join(QLatin1Char('|')));
    }
    return rows;
}

// Every key of a JSON object, nested ones as "outer.inner".
void keyPaths(const QJsonObject &object, const QString &prefix, QStringList &paths)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        paths.append(prefix + it.key());
        if (it.value().isObject())
            keyPaths(it.value().toObject(), prefix + it.key() + QLatin1Char('.'), paths);
    }
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

class TestHostedSchema : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void migrationsApplyTwiceWithoutChange();
    void everyServiceMigrationHasItsTwin();
    void schemaEqualsTheLocalService();
    void policiesFollowTheRowRules();
    void queries_data();
    void queries();
    void proceduresAnswerAsTheLocalService_data();
    void proceduresAnswerAsTheLocalService();

private:
    bool apply(const QString &file);
    QStringList catalogSnapshot();
    bool exec(const QString &sql);
    void seedHostedRows();
    void seedLocalRows();

    PostgresCluster m_cluster;
    QSqlDatabase m_db;
    QStringList m_firstSnapshot;
    QStringList m_secondSnapshot;
    std::unique_ptr<ServiceFixture> m_local;
    ServiceFixture::Account m_localAnn, m_localBob;
};

void TestHostedSchema::initTestCase()
{
    QVERIFY2(m_cluster.start(), qPrintable(m_cluster.error()));
    m_db = m_cluster.connect(QStringLiteral("hosted"));
    QVERIFY2(m_db.isOpen(), qPrintable(m_db.lastError().text()));
    QVERIFY(exec(QStringLiteral("SET client_min_messages = warning")));
    QVERIFY(apply(QStringLiteral(VORLA_HOSTED_PROJECT)));
    const QStringList files = QDir(QStringLiteral(VORLA_POSTGRES_MIGRATIONS)).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    QVERIFY(!files.isEmpty());
    for (const QString &file : files)
        QVERIFY(apply(QStringLiteral(VORLA_POSTGRES_MIGRATIONS "/") + file));
    m_firstSnapshot = catalogSnapshot();
    for (const QString &file : files)
        QVERIFY(apply(QStringLiteral(VORLA_POSTGRES_MIGRATIONS "/") + file));
    m_secondSnapshot = catalogSnapshot();
    seedHostedRows();
    if (QTest::currentTestFailed())
        return;

    m_local = std::make_unique<ServiceFixture>();
    QVERIFY2(m_local->start(), qPrintable(m_local->error));
    seedLocalRows();
}

void TestHostedSchema::cleanupTestCase()
{
    m_local.reset();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("hosted"));
    m_cluster.stop();
}

bool TestHostedSchema::apply(const QString &file)
{
    if (m_cluster.runScript(file))
        return true;
    qWarning("%s: %s", qPrintable(QFileInfo(file).fileName()), qPrintable(m_cluster.error()));
    return false;
}

bool TestHostedSchema::exec(const QString &sql)
{
    QSqlQuery query(m_db);
    if (query.exec(expand(sql)))
        return true;
    qWarning("%s: %s", qPrintable(sql.left(80)), qPrintable(failure(query)));
    return false;
}

// Everything the migrations make, as text: tables and columns, constraints, indexes,
// triggers, policies, functions with their grants, row security and grants of tables, buckets.
QStringList TestHostedSchema::catalogSnapshot()
{
    QSqlQuery query(m_db);
    const bool ran = query.exec(QStringLiteral(
        "SELECT 'column ' || c.oid::regclass || '.' || a.attname || ' ' || format_type(a.atttypid, a.atttypmod)"
        "       || ' ' || a.attnotnull || ' ' || coalesce(pg_get_expr(d.adbin, d.adrelid), '')"
        "  FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped"
        "  LEFT JOIN pg_attrdef d ON d.adrelid = c.oid AND d.adnum = a.attnum"
        " WHERE c.relnamespace IN ('public'::regnamespace, 'storage'::regnamespace) AND c.relkind = 'r'"
        " UNION ALL SELECT 'table ' || oid::regclass || ' ' || relrowsecurity || ' ' || coalesce(relacl::text, '')"
        "  FROM pg_class WHERE relnamespace IN ('public'::regnamespace, 'storage'::regnamespace) AND relkind = 'r'"
        " UNION ALL SELECT 'constraint ' || conrelid::regclass || ' ' || conname || ' ' || pg_get_constraintdef(oid)"
        "  FROM pg_constraint WHERE connamespace = 'public'::regnamespace"
        " UNION ALL SELECT 'index ' || indexdef FROM pg_indexes WHERE schemaname IN ('public', 'storage')"
        " UNION ALL SELECT 'trigger ' || pg_get_triggerdef(oid) FROM pg_trigger WHERE NOT tgisinternal"
        " UNION ALL SELECT 'policy ' || schemaname || '.' || tablename || ' ' || policyname || ' ' || cmd || ' '"
        "       || roles::text || ' ' || coalesce(qual, '') || ' / ' || coalesce(with_check, '') FROM pg_policies"
        " UNION ALL SELECT 'function ' || oid::regprocedure || ' ' || coalesce(proacl::text, '') || ' '"
        "       || pg_get_functiondef(oid) FROM pg_proc WHERE pronamespace = 'public'::regnamespace"
        " UNION ALL SELECT 'bucket ' || id || ' ' || name || ' ' || public || ' ' || file_size_limit || ' '"
        "       || allowed_mime_types::text FROM storage.buckets"
        " ORDER BY 1"));
    if (!ran) {
        qWarning("catalog: %s", qPrintable(failure(query)));
        return {};
    }
    return rowsOf(query);
}

void TestHostedSchema::seedHostedRows()
{
    // Cat asks for a name Bob has: she gets a temporary one.
    QVERIFY(exec(QStringLiteral(
        "INSERT INTO auth.users (id, email, raw_user_meta_data) VALUES"
        " ('{ann}', 'ann@example.com', '{\"username\": \"\\t Ann \"}'),"
        " ('{bob}', 'bob@example.com', '{\"username\": \"bob\"}'),"
        " ('{cat}', 'cat@example.com', '{\"username\": \"Bob\"}')")));
    QVERIFY(exec(QStringLiteral("UPDATE profiles SET is_profile_public = true WHERE id = '{bob}'")));
    QVERIFY(exec(QStringLiteral(
        "INSERT INTO samples (id, user_id, name, category_name, is_public, created_at) VALUES"
        " ('{annPublic}', '{ann}', 'ann public', 'Cards', true, '2026-01-01 10:00Z'),"
        " ('{annPrivate}', '{ann}', 'ann private', 'Cards', false, '2026-01-01 10:01Z'),"
        " ('{bobPublic}', '{bob}', 'bob public', 'Cards', true, '2026-01-01 09:00Z'),"
        " ('{bobPrivate}', '{bob}', 'bob private', 'Cards', false, '2026-01-01 09:01Z')")));
    QVERIFY(exec(QStringLiteral(
        "INSERT INTO motion_sessions (id, user_id, name, bytes, mime, object_path, upload_token_hash, status, width,"
        " height, version, duration) VALUES ('{bobPublic}', '{bob}', 'bob public', 100, 'video/mp4',"
        " '{bob}/clip.mp4', 'hash', 'ready', 640, 360, 'v1', 2.5)")));
    QVERIFY(exec(QStringLiteral("INSERT INTO collections (id, user_id, name, is_public, created_at) VALUES"
                                " ('{annShelf}', '{ann}', 'ann shelf', false, '2026-01-01Z'),"
                                " ('{bobShelf}', '{bob}', 'bob shelf', true, '2026-01-01Z')")));
    QVERIFY(exec(QStringLiteral("INSERT INTO collection_items (collection_id, sample_id) VALUES"
                                " ('{annShelf}', '{annPublic}'), ('{bobShelf}', '{bobPublic}')")));
    QVERIFY(exec(QStringLiteral("INSERT INTO comments (user_id, sample_id, body) VALUES"
                                " ('{bob}', '{annPublic}', 'nice'), ('{ann}', '{annPrivate}', 'draft')")));
    QVERIFY(exec(QStringLiteral("INSERT INTO design_ratings (user_id, sample_id, rating) VALUES ('{ann}', '{bobPublic}', 1)")));
    QVERIFY(exec(QStringLiteral("INSERT INTO notifications (recipient_id, actor_id, type) VALUES ('{ann}', '{bob}', 'follow')")));
    QVERIFY(exec(QStringLiteral("INSERT INTO follows (follower_id, following_id) VALUES ('{bob}', '{ann}')")));
    QVERIFY(exec(QStringLiteral("INSERT INTO mcp_connections (user_id, client_name, last_used_at) VALUES"
                                " ('{ann}', 'editor', '2026-01-01Z')")));
    QVERIFY(exec(QStringLiteral("INSERT INTO skill_beacon_tokens (token_hash, user_id, token_prefix) VALUES"
                                " ('{heldHash}', '{ann}', 'vb_a')")));
    QVERIFY(exec(QStringLiteral("INSERT INTO storage.objects (bucket_id, name, owner) VALUES"
                                " ('motion-originals', '{ann}/clip.mov', '{ann}'),"
                                " ('motion-originals', '{bob}/clip.mov', '{bob}'),"
                                " ('screenshots', '{bob}/shot.png', '{bob}')")));
}

void TestHostedSchema::migrationsApplyTwiceWithoutChange()
{
    QVERIFY(!m_firstSnapshot.isEmpty());
    for (const QString &line : m_firstSnapshot)
        QVERIFY2(m_secondSnapshot.contains(line), qPrintable(QStringLiteral("the second run lost: ") + line.left(300)));
    for (const QString &line : m_secondSnapshot)
        QVERIFY2(m_firstSnapshot.contains(line), qPrintable(QStringLiteral("the second run added: ") + line.left(300)));
    QCOMPARE(m_secondSnapshot.size(), m_firstSnapshot.size());
}

void TestHostedSchema::everyServiceMigrationHasItsTwin()
{
    const std::expected<QStringList, QString> local = SchemaMigrator().migrations();
    QVERIFY2(local, local ? "" : qPrintable(local.error()));
    QStringList ours;
    for (const QString &path : *local)
        ours.append(QFileInfo(path).fileName());
    const QStringList hosted = QDir(QStringLiteral(VORLA_POSTGRES_MIGRATIONS)).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const QString &name : ours)
        QVERIFY2(hosted.contains(name), qPrintable(QStringLiteral("service/migrations/%1 has no twin service/postgres/%1").arg(name)));
    for (const QString &name : hosted)
        QVERIFY2(ours.contains(name), qPrintable(QStringLiteral("service/postgres/%1 has no service migration of that name").arg(name)));
}

void TestHostedSchema::schemaEqualsTheLocalService()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ServiceDatabase local([] { return QDateTime::currentDateTimeUtc(); });
    const std::expected<void, QString> opened = local.open(dir.filePath(QStringLiteral("service.sqlite3")), RowRules::tables());
    QVERIFY2(opened, opened ? "" : qPrintable(opened.error()));
    QString error;
    // The project's auth and storage servers keep accounts, sessions, objects and uploads.
    const SchemaShape ours = SchemaShape::fromSqlite(local.connection(), {QStringLiteral("auth_"), QStringLiteral("storage_")}, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const SchemaShape hosted = SchemaShape::fromPostgres(m_db, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(ours.tables.contains(QStringLiteral("samples")));
    QVERIFY(ours.tables.value(QStringLiteral("samples")).contains(
        QStringLiteral("column saves_count integer not null default 0")));
    QVERIFY(hosted.tables.value(QStringLiteral("profiles")).contains(
        QStringLiteral("foreign key (id) references auth.users (id) on delete cascade")));
    const QStringList differences = SchemaShape::differences(ours, hosted);
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
}

// Every table has row security on; a table has a policy for an action exactly when the local
// service's row rules let someone do it, and none at all when it has no rules.
void TestHostedSchema::policiesFollowTheRowRules()
{
    QSqlQuery query(m_db);
    QVERIFY(query.exec(QStringLiteral(
        "SELECT c.relname, c.relrowsecurity, coalesce(string_agg(DISTINCT p.cmd, ' '), '') FROM pg_class c"
        " LEFT JOIN pg_policies p ON p.schemaname = 'public' AND p.tablename = c.relname"
        " WHERE c.relnamespace = 'public'::regnamespace AND c.relkind = 'r' GROUP BY c.relname, c.relrowsecurity")));
    QStringList differences;
    int tables = 0;
    while (query.next()) {
        ++tables;
        const QString table = query.value(0).toString();
        if (!query.value(1).toBool())
            differences.append(QStringLiteral("%1: row security is off").arg(table));
        QStringList commands = query.value(2).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (commands.removeAll(QStringLiteral("ALL")) > 0)
            commands << QStringLiteral("SELECT") << QStringLiteral("INSERT") << QStringLiteral("UPDATE") << QStringLiteral("DELETE");
        const TableRules *rules = RowRules::forTable(table);
        const std::pair<TableAction, QString> actions[] = {{TableAction::Read, QStringLiteral("SELECT")},
                                                           {TableAction::Insert, QStringLiteral("INSERT")},
                                                           {TableAction::Update, QStringLiteral("UPDATE")},
                                                           {TableAction::Delete, QStringLiteral("DELETE")}};
        for (const auto &[action, command] : actions) {
            const bool allowed = rules && !rules->rule(action).anyOf.empty();
            if (allowed && !commands.contains(command))
                differences.append(QStringLiteral("%1: the row rules allow %2, no policy does").arg(table, command));
            if (!allowed && commands.contains(command))
                differences.append(QStringLiteral("%1: a policy allows %2, the row rules do not").arg(table, command));
        }
    }
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
    QVERIFY(tables > int(RowRules::tables().size()));
}

void TestHostedSchema::queries_data()
{
    QTest::addColumn<QString>("who");
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QStringList>("rows");   // of the last statement, columns joined by "|"
    QTest::addColumn<QString>("error");      // "SQLSTATE message" of the first failing one

    const auto row = [](const char *name, const char *who, QStringList statements, QStringList rows, const char *error = "") {
        QTest::newRow(name) << QString::fromLatin1(who) << statements << rows << QString::fromUtf8(error);
    };
    const QString rls = QStringLiteral("42501 new row violates row-level security policy for table \"%1\"");

    // Reading: one's own rows, others' public ones.
    row("designs: ann", "ann", {"SELECT name FROM samples ORDER BY name"}, {"ann private", "ann public", "bob public"});
    row("designs: bob", "bob", {"SELECT name FROM samples ORDER BY name"}, {"ann public", "bob private", "bob public"});
    row("designs: anon", "anon", {"SELECT name FROM samples ORDER BY name"}, {"ann public", "bob public"});
    row("profiles: ann", "ann", {"SELECT username FROM profiles ORDER BY username"}, {"ann", "bob"});
    row("profiles: anon", "anon", {"SELECT username FROM profiles ORDER BY username"}, {"bob"});
    row("a taken name gets a temporary one", "postgres",
        {"SELECT username ~ '^vorlar-[0-9a-f]{12}$' FROM profiles WHERE id = '{cat}'"}, {"true"});
    row("collection items with their collection: ann", "ann",
        {"SELECT c.name FROM collection_items i JOIN collections c ON c.id = i.collection_id ORDER BY 1"},
        {"ann shelf", "bob shelf"});
    row("collection items with their collection: anon", "anon", {"SELECT sample_id FROM collection_items"}, {bobPublic});
    row("ratings are private: owner", "ann", {"SELECT rating FROM design_ratings"}, {"1"});
    row("ratings are private: another", "bob", {"SELECT rating FROM design_ratings"}, {});
    // One written by hand; bob's follow and comment leave one each.
    row("notifications to their recipient", "ann", {"SELECT type FROM notifications ORDER BY type"},
        {"comment", "follow", "follow"});
    row("notifications of another", "bob", {"SELECT type FROM notifications"}, {});
    row("a comment's notification names it", "postgres",
        {"SELECT n.metadata ->> 'comment_id' = c.id::text, n.metadata ->> 'body_preview' FROM notifications n"
         " JOIN comments c ON c.body = 'nice' WHERE n.type = 'comment'"},
        {"true|nice"});
    row("a deleted comment leaves the inbox", "bob",
        {"DELETE FROM comments WHERE body = 'nice' RETURNING body", "RESET ROLE", "SELECT type FROM notifications ORDER BY type"},
        {"follow", "follow"});
    row("a deleted comment leaves the inbox, also when it is not named", "bob",
        {"RESET ROLE", "UPDATE notifications SET metadata = metadata - 'comment_id' WHERE type = 'comment'",
         "SET LOCAL ROLE authenticated", "DELETE FROM comments WHERE body = 'nice' RETURNING body", "RESET ROLE",
         "SELECT type FROM notifications ORDER BY type"},
        {"follow", "follow"});
    row("follows seen from both ends", "ann", {"SELECT count(*) FROM follows"}, {"1"});
    row("follows of others", "anon", {"SELECT count(*) FROM follows"}, {"0"});
    row("comments on a design one may see", "anon", {"SELECT body FROM comments ORDER BY body"}, {"nice"});
    row("comments on one's own private design", "ann", {"SELECT body FROM comments ORDER BY body"}, {"draft", "nice"});
    row("tables without rules are closed", "ann",
        {"SELECT (SELECT count(*) FROM mcp_connections) + (SELECT count(*) FROM motion_sessions)"
         " + (SELECT count(*) FROM skill_beacon_tokens) + (SELECT count(*) FROM platform_sessions)"
         " + (SELECT count(*) FROM push_devices) + (SELECT count(*) FROM friend_suggestion_dismissals)"},
        {"0"});

    // Writing: only with one's own id.
    row("forged owner of a design", "ann",
        {"INSERT INTO samples (user_id, name, category_name) VALUES ('{bob}', 'forged', 'Cards')"}, {}, qPrintable(rls.arg("samples")));
    row("anonymous design", "anon",
        {"INSERT INTO samples (user_id, name, category_name) VALUES ('{ann}', 'forged', 'Cards')"}, {}, qPrintable(rls.arg("samples")));
    row("forged saver", "ann", {"INSERT INTO saves (user_id, sample_id) VALUES ('{bob}', '{bobPublic}')"}, {},
        qPrintable(rls.arg("saves")));
    row("profiles are made with the account", "ann", {"INSERT INTO profiles (id) VALUES ('{ann}')"}, {},
        qPrintable(rls.arg("profiles")));
    row("handing a design to another", "ann", {"UPDATE samples SET user_id = '{bob}' WHERE id = '{annPrivate}'"}, {},
        qPrintable(rls.arg("samples")));
    row("another's design is not changed", "ann",
        {"UPDATE samples SET name = 'mine' WHERE id = '{bobPublic}' RETURNING name"}, {});
    row("another's design is not removed", "ann", {"DELETE FROM samples WHERE id = '{bobPublic}' RETURNING name"}, {});
    row("item into another's collection", "ann",
        {"INSERT INTO collection_items (collection_id, sample_id) VALUES ('{bobShelf}', '{annPublic}')"}, {},
        qPrintable(rls.arg("collection_items")));
    row("comments are never edited", "bob", {"UPDATE comments SET body = 'edited' RETURNING body"}, {});
    row("forged follower", "ann", {"INSERT INTO follows (follower_id, following_id) VALUES ('{bob}', '{ann}')"}, {},
        qPrintable(rls.arg("follows")));
    row("devices come through the push endpoint", "ann",
        {"INSERT INTO device_tokens (user_id, platform) VALUES ('{ann}', 'linux')"}, {}, qPrintable(rls.arg("device_tokens")));
    row("a taken username", "ann", {"UPDATE profiles SET username = 'bob' WHERE id = '{ann}'"}, {},
        "23505 duplicate key value violates unique constraint \"profiles_username_key\"");
    row("saving twice", "bob",
        {"INSERT INTO saves (user_id, sample_id) VALUES ('{bob}', '{annPublic}')",
         "INSERT INTO saves (user_id, sample_id) VALUES ('{bob}', '{annPublic}')"},
        {}, "23505 duplicate key value violates unique constraint \"saves_user_id_sample_id_key\"");

    // An upsert's row meets the insert policy before its key is looked up: a key of a row one
    // may not read answers as a key of no row.
    row("upsert on another's hidden rating, ignored", "bob",
        {"INSERT INTO design_ratings (user_id, sample_id, rating) VALUES ('{ann}', '{bobPublic}', -1)"
         " ON CONFLICT (user_id, sample_id) DO NOTHING"},
        {}, qPrintable(rls.arg("design_ratings")));
    row("upsert on another's hidden rating, merged", "bob",
        {"INSERT INTO design_ratings (user_id, sample_id, rating) VALUES ('{ann}', '{bobPublic}', -1)"
         " ON CONFLICT (user_id, sample_id) DO UPDATE SET rating = excluded.rating"},
        {}, qPrintable(rls.arg("design_ratings")));
    row("upsert on a rating nobody made", "bob",
        {"INSERT INTO design_ratings (user_id, sample_id, rating) VALUES ('{ann}', '{annPublic}', -1)"
         " ON CONFLICT (user_id, sample_id) DO NOTHING"},
        {}, qPrintable(rls.arg("design_ratings")));
    row("upsert on an item of another's private collection", "bob",
        {"INSERT INTO collection_items (collection_id, sample_id) VALUES ('{annShelf}', '{annPublic}')"
         " ON CONFLICT (collection_id, sample_id) DO NOTHING"},
        {}, qPrintable(rls.arg("collection_items")));
    row("upsert on another's follow", "ann",
        {"INSERT INTO follows (follower_id, following_id) VALUES ('{bob}', '{ann}')"
         " ON CONFLICT (follower_id, following_id) DO UPDATE SET following_id = excluded.following_id"},
        {}, qPrintable(rls.arg("follows")));

    // Counts the database keeps, also where the counted row is someone else's.
    row("saves counted on another's design", "bob",
        {"INSERT INTO saves (user_id, sample_id) VALUES ('{bob}', '{annPublic}')",
         "SELECT saves_count FROM samples WHERE id = '{annPublic}'"},
        {"1"});
    row("unsaving counts down", "bob",
        {"INSERT INTO saves (user_id, sample_id) VALUES ('{bob}', '{annPublic}')",
         "DELETE FROM saves WHERE sample_id = '{annPublic}'", "SELECT saves_count FROM samples WHERE id = '{annPublic}'"},
        {"0"});
    row("views counted", "bob",
        {"INSERT INTO sample_views (sample_id, viewer_id) VALUES ('{annPublic}', '{bob}')",
         "SELECT views_count FROM samples WHERE id = '{annPublic}'"},
        {"1"});
    row("an item goes to the end and is counted", "ann",
        {"INSERT INTO collection_items (collection_id, sample_id) VALUES ('{annShelf}', '{annPrivate}')",
         "SELECT i.position, c.item_count FROM collection_items i JOIN collections c ON c.id = i.collection_id"
         " WHERE i.sample_id = '{annPrivate}'"},
        {"1|2"});
    row("a removed item is counted", "ann",
        {"DELETE FROM collection_items WHERE collection_id = '{annShelf}'",
         "SELECT item_count FROM collections WHERE id = '{annShelf}'"},
        {"0"});
    row("an edited collection is touched", "ann",
        {"UPDATE collections SET name = 'renamed' WHERE id = '{annShelf}'",
         "SELECT updated_at = now() FROM collections WHERE id = '{annShelf}'"},
        {"true"});
    row("profile versions kept", "ann",
        {"INSERT INTO vorla_profiles (user_id, profile_text) VALUES ('{ann}', 'first')",
         "UPDATE vorla_profiles SET is_stale = true WHERE user_id = '{ann}'",
         "UPDATE vorla_profiles SET profile_text = 'second' WHERE user_id = '{ann}'",
         "SELECT profile_text FROM vorla_profile_versions ORDER BY profile_text"},
        {"first", "second"});

    // Storage: public buckets for anyone, private objects for the folder's owner, writes into
    // one's own folder.
    row("buckets", "postgres",
        {"SELECT id, public, file_size_limit, array_length(allowed_mime_types, 1) FROM storage.buckets ORDER BY id"},
        {"avatars|true|52428800|7", "motion-originals|false|1073741824|4", "portfolio|true|52428800|7",
         "screenshots|true|52428800|7"});
    row("objects: anon", "anon", {"SELECT name FROM storage.objects ORDER BY name"}, {bob + "/shot.png"});
    row("objects: ann", "ann", {"SELECT name FROM storage.objects ORDER BY name"},
        {ann + "/clip.mov", bob + "/shot.png"});
    row("object in another's folder", "ann",
        {"INSERT INTO storage.objects (bucket_id, name) VALUES ('screenshots', '{bob}/x.png')"}, {},
        qPrintable(rls.arg("objects")));
    row("object in one's own folder", "ann",
        {"INSERT INTO storage.objects (bucket_id, name) VALUES ('screenshots', '{ann}/x.png') RETURNING name"},
        {ann + "/x.png"});
    // A name is the owner's folder and at least one more piece.
    row("object named as one's own folder", "ann",
        {"INSERT INTO storage.objects (bucket_id, name) VALUES ('avatars', '{ann}')"}, {}, qPrintable(rls.arg("objects")));
    row("anonymous object", "anon",
        {"INSERT INTO storage.objects (bucket_id, name) VALUES ('screenshots', '{ann}/x.png')"}, {},
        qPrintable(rls.arg("objects")));
    row("another's object is not removed", "ann",
        {"DELETE FROM storage.objects WHERE name = '{bob}/shot.png' RETURNING name"}, {});

    // Procedures: who may call them, what they do, and their refusals.
    row("account procedures refuse anon", "anon", {"SELECT record_platform_session('linux')"}, {},
        "42501 permission denied for function record_platform_session");
    row("suggestions refuse anon", "anon", {"SELECT * FROM get_follow_suggestions()"}, {},
        "42501 permission denied for function get_follow_suggestions");
    row("helpers are not procedures", "ann", {"SELECT * FROM vorla_discover_rows(null)"}, {},
        "42501 permission denied for function vorla_discover_rows");
    row("sessions counted", "ann",
        {"SELECT record_platform_session('linux')", "SELECT record_platform_session('linux')", "RESET ROLE",
         "SELECT user_id, platform, session_count FROM platform_sessions"},
        {ann + "|linux|2"});
    row("session without platform", "ann", {"SELECT record_platform_session('')"}, {},
        "23502 null value in column \"platform\" of relation \"platform_sessions\" violates not-null constraint");
    row("session platform too long", "ann", {"SELECT record_platform_session(repeat('x', 41))"}, {},
        "22001 value too long for argument p_platform");
    row("trending: anon", "anon", {"SELECT name, saves_count, motion ->> 'duration_ms' FROM get_trending_samples()"},
        {"bob public|0|2500", "ann public|0|null"});
    // Ann's profile is private: her public design shows without her.
    row("trending names only public authors", "anon", {"SELECT name, author_username FROM get_trending_samples()"},
        {"bob public|bob", "ann public|null"});
    row("for you names only public authors", "bob",
        {"SELECT sample ->> 'name', sample ->> 'author_username', sample ->> 'author_avatar_path' FROM get_for_you_feed_v2()"},
        {"ann public|null|null"});
    row("trending leaves out one's own", "bob", {"SELECT name FROM get_trending_samples()"}, {"ann public"});
    row("trending page too long", "anon", {"SELECT * FROM get_trending_samples(101)"}, {},
        "22023 result_limit must be between 0 and 100.");
    row("for you: newest first", "anon",
        {"SELECT sample ->> 'name', sample -> 'motion' ->> 'poster_url' FROM get_for_you_feed_v2(result_offset => 0)"},
        {"ann public|null", "bob public|/api/motion/" + bobPublic + "/media?kind=poster"});
    row("comments with visible authors", "anon",
        {"SELECT body, author ->> 'username' FROM fetch_comments('{annPublic}')"}, {"nice|bob"});
    row("comments on a private design: owner", "ann",
        {"SELECT body, author ->> 'username' FROM fetch_comments('{annPrivate}')"}, {"draft|ann"});
    row("comments on a private design: anon", "anon", {"SELECT body FROM fetch_comments('{annPrivate}')"}, {});
    row("comments page too long", "anon", {"SELECT * FROM fetch_comments('{annPublic}', 201)"}, {},
        "22023 result_limit must be between 0 and 200.");
    row("suggestions", "ann", {"SELECT profile ->> 'username', reason, reason_code FROM get_follow_suggestions()"},
        {"bob|null|vorla"});
    row("suggestions leave out whom one follows", "ann",
        {"INSERT INTO follows (follower_id, following_id) VALUES ('{ann}', '{bob}')",
         "SELECT count(*) FROM get_follow_suggestions()"},
        {"0"});
    row("suggestions only of public people", "bob", {"SELECT count(*) FROM get_follow_suggestions()"}, {"0"});
    row("a dismissed suggestion", "ann",
        {"SELECT dismiss_friend_suggestion('{bob}', 'not now')", "SELECT count(*) FROM get_follow_suggestions()"}, {"0"});
    row("dismissing a private person", "bob", {"SELECT dismiss_friend_suggestion('{ann}')"}, {},
        "23503 insert or update on table \"friend_suggestion_dismissals\" violates foreign key constraint "
        "\"friend_suggestion_dismissals_hidden_user_id_fkey\"");
    row("mcp connections", "ann", {"SELECT client_name, last_used_at IS NOT NULL FROM mcp_my_connection_status()"},
        {"editor|true"});
    row("mcp connections of another", "bob", {"SELECT count(*) FROM mcp_my_connections()"}, {"0"});
    row("beacon token held by another", "bob", {"SELECT register_skill_beacon_token('{heldHash}', 'vb_a')"}, {},
        "23505 duplicate key value violates unique constraint \"skill_beacon_tokens_pkey\"");
    row("beacon token registered again by its holder", "ann",
        {"SELECT register_skill_beacon_token('{heldHash}', 'vb_a')", "RESET ROLE",
         "SELECT count(*) FROM skill_beacon_tokens"},
        {"1"});
    row("beacon token not a digest", "ann", {"SELECT register_skill_beacon_token('XYZ', 'vb_a')"}, {},
        "22023 invalid skill beacon token");
}

void TestHostedSchema::queries()
{
    QFETCH(QString, who);
    QFETCH(QStringList, statements);
    QFETCH(QStringList, rows);
    QFETCH(QString, error);

    QSqlQuery query(m_db);
    QVERIFY(query.exec(QStringLiteral("BEGIN")));
    const auto rollback = qScopeGuard([this] { QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK")); });
    QVERIFY(actAs(query, who));
    QString failed;
    for (const QString &statement : statements) {
        if (!query.exec(expand(statement))) {
            failed = failure(query);
            break;
        }
    }
    QCOMPARE(failed, error);
    if (error.isEmpty())
        QCOMPARE(rowsOf(query), rows);
}

void TestHostedSchema::seedLocalRows()
{
    ServiceFixture &local = *m_local;
    m_localAnn = local.signUp(QStringLiteral("ann@example.com"), QStringLiteral("secret-pass"), QStringLiteral("ann"));
    m_localBob = local.signUp(QStringLiteral("bob@example.com"), QStringLiteral("secret-pass"), QStringLiteral("bob"));
    QCOMPARE(local.rest("PATCH", "profiles?id=eq." + m_localAnn.id.toLatin1(), &m_localAnn, R"({"is_profile_public":true})").status, 204);
    const QJsonObject design{{"id", annPublic}, {"user_id", m_localAnn.id}, {"name", "ann public"},
                             {"category_name", "Cards"}, {"is_public", true}};
    QCOMPARE(local.rest("POST", "samples", &m_localAnn, QJsonDocument(design).toJson(QJsonDocument::Compact)).status, 201);
    const QJsonObject comment{{"user_id", m_localBob.id}, {"sample_id", annPublic}, {"body", "nice"}};
    QCOMPARE(local.rest("POST", "comments", &m_localBob, QJsonDocument(comment).toJson(QJsonDocument::Compact)).status, 201);
    ServiceDatabase &db = local.service->database();
    QSqlQuery motion = db.prepare(QStringLiteral("INSERT INTO motion_sessions (id, user_id, name, bytes, mime, object_path,"
                                                 " upload_token_hash, status, width, height, version, duration)"
                                                 " VALUES (?, ?, 'ann public', 100, 'video/mp4', 'clip.mp4', 'hash', 'ready',"
                                                 " 640, 360, 'v1', 2.5)"),
                                  {annPublic, m_localAnn.id});
    QVERIFY2(motion.exec(), qPrintable(motion.lastError().text()));
    QSqlQuery connection = db.prepare(QStringLiteral("INSERT INTO mcp_connections (user_id, client_name, last_used_at)"
                                                     " VALUES (?, 'editor', 1)"),
                                      {m_localBob.id});
    QVERIFY2(connection.exec(), qPrintable(connection.lastError().text()));
}

void TestHostedSchema::proceduresAnswerAsTheLocalService_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("arguments");   // in order; optional ones in brackets
    QTest::addColumn<QString>("hostedCall");  // as ann, who sees bob's public design and comment
    QTest::addColumn<QByteArray>("localArguments"); // as bob, who sees ann's
    QTest::addColumn<QStringList>("columns"); // with the keys of JSON objects as "column.key"; none: no result

    const QStringList design{"author_avatar_path", "author_display_name", "author_username", "category_name", "id",
                             "motion", "motion.duration_ms", "motion.height", "motion.playback_url", "motion.poster_url",
                             "motion.version", "motion.width", "name", "saves_count", "screenshot_path"};
    QStringList sampleDesign;
    for (const QString &key : design)
        sampleDesign.append(QStringLiteral("sample.") + key);
    const QStringList person{"avatar_path", "display_name", "id", "username"};
    QStringList author{"author", "body", "created_at", "id", "user_id"}, profile{"profile", "reason", "reason_code"};
    for (const QString &key : person) {
        author.append(QStringLiteral("author.") + key);
        profile.append(QStringLiteral("profile.") + key);
    }

    QTest::newRow("get_for_you_feed_v2") << "get_for_you_feed_v2" << "[result_limit], [result_offset], [refresh_token]"
                                         << "SELECT * FROM get_for_you_feed_v2(10, 0, 7)"
                                         << QByteArray(R"({"result_limit":10,"result_offset":0,"refresh_token":7})")
                                         << sorted(QStringList{"sample"} + sampleDesign);
    QTest::newRow("get_trending_samples") << "get_trending_samples" << "[result_limit], [result_offset]"
                                          << "SELECT * FROM get_trending_samples(10, 0)"
                                          << QByteArray(R"({"result_limit":10,"result_offset":0})") << design;
    QTest::newRow("fetch_comments") << "fetch_comments" << "p_sample_id, [result_limit], [result_offset]"
                                    << "SELECT * FROM fetch_comments('{annPublic}', 10, 0)"
                                    << QByteArray(R"({"p_sample_id":")" + annPublic.toLatin1()
                                                  + R"(","result_limit":10,"result_offset":0})")
                                    << sorted(author);
    QTest::newRow("get_follow_suggestions") << "get_follow_suggestions" << "[result_limit]"
                                            << "SELECT * FROM get_follow_suggestions(10)"
                                            << QByteArray(R"({"result_limit":10})") << sorted(profile);
    QTest::newRow("mcp_my_connection_status") << "mcp_my_connection_status" << ""
                                              << "SELECT * FROM mcp_my_connection_status()" << QByteArray("{}")
                                              << QStringList{"client_name", "last_used_at"};
    QTest::newRow("mcp_my_connections") << "mcp_my_connections" << "" << "SELECT * FROM mcp_my_connections()"
                                        << QByteArray("{}") << QStringList{"client_name", "last_used_at"};
    QTest::newRow("record_platform_session") << "record_platform_session" << "p_platform"
                                             << "SELECT record_platform_session('linux')"
                                             << QByteArray(R"({"p_platform":"linux"})") << QStringList{};
    const QByteArray hash(64, 'b');
    QTest::newRow("register_skill_beacon_token")
        << "register_skill_beacon_token" << "p_token_hash, p_token_prefix"
        << "SELECT register_skill_beacon_token('" + QString::fromLatin1(hash) + "', 'vb_b')"
        << QByteArray(R"({"p_token_hash":")" + hash + R"(","p_token_prefix":"vb_b"})") << QStringList{};
    QTest::newRow("dismiss_friend_suggestion") << "dismiss_friend_suggestion" << "p_hidden_user_id, [p_reason]"
                                               << "SELECT dismiss_friend_suggestion('{bob}', 'not now')"
                                               << QByteArray(R"({"p_hidden_user_id":"ANN","p_reason":"not now"})")
                                               << QStringList{};
}

void TestHostedSchema::proceduresAnswerAsTheLocalService()
{
    QFETCH(QString, name);
    QFETCH(QString, arguments);
    QFETCH(QString, hostedCall);
    QFETCH(QByteArray, localArguments);
    QFETCH(QStringList, columns);

    // The hosted function: its arguments (optional ones have defaults) and whether it answers rows.
    QSqlQuery signature(m_db);
    signature.prepare(QStringLiteral(
        "SELECT array_to_string(array(SELECT CASE WHEN u.i > p.pronargs - p.pronargdefaults THEN '[' || u.n || ']' ELSE u.n END"
        "   FROM unnest(p.proargnames[1 : p.pronargs]) WITH ORDINALITY u(n, i) ORDER BY u.i), ', '),"
        " p.prorettype = 'void'::regtype FROM pg_proc p WHERE p.proname = ? AND p.pronamespace = 'public'::regnamespace"));
    signature.addBindValue(name);
    QVERIFY2(signature.exec() && signature.next(), qPrintable(QStringLiteral("no function public.%1").arg(name)));
    QCOMPARE(signature.value(0).toString(), arguments);
    QCOMPARE(signature.value(1).toBool(), columns.isEmpty());

    // The hosted answer's columns, as ann.
    QSqlQuery query(m_db);
    QVERIFY(query.exec(QStringLiteral("BEGIN")));
    const auto rollback = qScopeGuard([this] { QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK")); });
    QVERIFY(actAs(query, QStringLiteral("ann")));
    QVERIFY2(query.exec(expand(hostedCall)), qPrintable(failure(query)));
    if (!columns.isEmpty()) {
        QVERIFY2(query.next(), "the hosted procedure answered no row");
        QStringList hosted;
        for (int i = 0; i < query.record().count(); ++i) {
            hosted.append(query.record().fieldName(i));
            const QJsonDocument value = QJsonDocument::fromJson(query.value(i).toByteArray());
            if (value.isObject())
                keyPaths(value.object(), query.record().fieldName(i) + QLatin1Char('.'), hosted);
        }
        QCOMPARE(sorted(hosted), columns);
    }

    // The local service's answer, as bob.
    const HttpAnswer answer = m_local->rest("POST", "rpc/" + name.toLatin1(), &m_localBob,
                                            QByteArray(localArguments).replace("ANN", m_localAnn.id.toLatin1()));
    if (columns.isEmpty()) {
        QCOMPARE(answer.status, 204);
        QCOMPARE(answer.body, QByteArray());
        return;
    }
    QCOMPARE(answer.status, 200);
    const QJsonArray rows = answer.json().toArray();
    QVERIFY2(!rows.isEmpty(), answer.body.constData());
    QStringList local;
    keyPaths(rows.first().toObject(), QString(), local);
    QCOMPARE(sorted(local), columns);
}

QTEST_GUILESS_MAIN(TestHostedSchema)
#include "tst_hostedschema.moc"
