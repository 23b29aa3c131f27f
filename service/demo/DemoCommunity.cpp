#include "DemoCommunity.h"

#include "AuthStore.h"
#include "DemoDesigns.h"
#include "ImageAnalysis.h"
#include "ObjectStore.h"
#include "ServiceDatabase.h"
#include "StorageBuckets.h"
#include "UuidValue.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>
#include <QThreadPool>
#include <QtConcurrent>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <numeric>
#include <utility>

namespace {

struct Person
{
    const char *username;
    const char *name;
};

const Person people[DemoDesigns::peopleCount] = {{"mira.demo", "Mira Okafor"},
                                                 {"jonas.demo", "Jonas Berg"},
                                                 {"aiko.demo", "Aiko Tanaka"},
                                                 {"lucas.demo", "Lucas Ferreira"},
                                                 {"priya.demo", "Priya Nair"}};

// Never a valid password hash: nobody signs in as a demo person.
const QString unusableHash = QStringLiteral("!demo");

// A design ready to store: its picture as PNG and what the analysis found.
struct Prepared
{
    DemoDesigns::Design design;
    QByteArray png;
    QJsonObject tokens;
};

// The demo is drawn while the app starts and shows its first window: its threads give way to
// the app's (ten nice steps take about a tenth of a core's share). They are the pool's own,
// so lowering them lasts.
constexpr int drawingNiceSteps = 10;

void lowerThisDrawingThread()
{
    thread_local bool lowered = false;
    if (std::exchange(lowered, true))
        return;
    const auto thread = id_t(::gettid());
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, thread);
    if (errno == 0)
        ::setpriority(PRIO_PROCESS, thread, std::min(nice + drawingNiceSteps, 19));
}

Prepared prepareDesign(int index)
{
    lowerThisDrawingThread();
    const DemoDesigns::Design design = DemoDesigns::draw(index);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    design.image.save(&buffer, "PNG");
    return {design, png, ImageAnalysis::analyze(design.image)};
}

QString compact(const QJsonValue &value)
{
    return QString::fromUtf8(value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                             : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
}

QJsonArray hexesOf(const QJsonObject &tokens)
{
    QJsonArray hexes;
    for (const QJsonValue &color : tokens.value(QStringLiteral("colors")).toArray())
        hexes.append(color[QStringLiteral("hex")]);
    return hexes;
}

} // namespace

DemoCommunity::DemoCommunity(ServiceDatabase &db, AuthStore &auth, ObjectStore &objects)
    : m_db(db)
    , m_auth(auth)
    , m_objects(objects)
    , m_drawers(std::make_unique<QThreadPool>())
{
    m_drawers->setObjectName(QString::fromLatin1(drawingThreadName));
    // A third of the cores: the app, starting meanwhile, keeps the rest.
    m_drawers->setMaxThreadCount(std::max(1, (QThread::idealThreadCount() + 2) / 3));
}

DemoCommunity::~DemoCommunity() = default;

bool DemoCommunity::isSeeded() const
{
    QSqlQuery query = m_db.prepare(QStringLiteral("SELECT 1 FROM profiles WHERE is_demo = 1 LIMIT 1"));
    return query.exec() && query.next();
}

QCoro::Task<bool> DemoCommunity::seed()
{
    if (isSeeded())
        co_return true;
    QList<int> designs(DemoDesigns::designCount);
    std::iota(designs.begin(), designs.end(), 0);
    QFuture<Prepared> drawing = QtConcurrent::mapped(m_drawers.get(), std::move(designs), &prepareDesign);
    co_await drawing;
    const QList<Prepared> prepared = drawing.results(); // in the designs' order
    if (isSeeded()) // made meanwhile by another call
        co_return true;

    QStringList ids;
    for (const Person &person : people) {
        const QString username = QString::fromLatin1(person.username);
        const std::expected<UserRecord, AuthStore::Failure> user
            = m_auth.createUser(username + QStringLiteral("@demo.vorla.invalid"), unusableHash,
                                QJsonObject{{QStringLiteral("demo"), true}}, username);
        if (!user)
            co_return false;
        ids.append(user->id);
        QSqlQuery mark = m_db.prepare(QStringLiteral("UPDATE profiles SET display_name = ?, is_profile_public = 1, is_demo = 1 WHERE id = ?"),
                                      {QString::fromLatin1(person.name) + QStringLiteral(" (demo)"), user->id});
        if (!mark.exec())
            co_return false;
    }

    const BucketSpec *screenshots = StorageBuckets::find(u"screenshots");
    const qint64 now = m_db.nowMicros();
    QStringList samples;
    for (qsizetype i = 0; i < prepared.size(); ++i) {
        const Prepared &item = prepared[i];
        const QString owner = ids[item.design.person];
        const QString id = UuidValue::create();
        const QString path = owner + QLatin1Char('/') + id + QStringLiteral(".png");
        const std::optional<ObjectPath> objectPath = ObjectPath::fromName(path);
        if (!screenshots || !objectPath
            || !m_objects.put(*screenshots, *objectPath, item.png, {owner, QStringLiteral("image/png"), QString()}, true))
            co_return false;
        // An hour apart, the newest first in the feeds.
        const qint64 created = now - qint64(i + 1) * 3'600'000'000LL;
        QSqlQuery insert = m_db.prepare(
            QStringLiteral("INSERT INTO samples (id, user_id, name, category_name, platform, platform_confidence, tokens_data,"
                           " style_tags, color_hexes, is_public, screenshot_path, created_at, updated_at)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?)"),
            {id, owner, item.design.name, item.design.category, item.design.platform, 1.0, compact(item.tokens),
             compact(item.tokens.value(QStringLiteral("suggestedTags"))), compact(hexesOf(item.tokens)), path, created, created});
        if (!insert.exec())
            co_return false;
        samples.append(id);
    }

    // Each person follows the next two, and rates the designs of the others.
    for (qsizetype p = 0; p < ids.size(); ++p) {
        for (qsizetype step : {1, 2}) {
            QSqlQuery follow = m_db.prepare(QStringLiteral("INSERT INTO follows (id, follower_id, following_id, created_at) VALUES (?, ?, ?, ?)"),
                                            {UuidValue::create(), ids[p], ids[(p + step) % ids.size()], now});
            follow.exec();
        }
        for (qsizetype s = 0; s < samples.size(); ++s) {
            if (prepared[s].design.person == p || (s + p) % 3 == 0)
                continue;
            const int rating = (s + p) % 3 == 1 ? 1 : ((s * p) % 4 == 0 ? -1 : 2);
            QSqlQuery rate = m_db.prepare(
                QStringLiteral("INSERT INTO design_ratings (id, user_id, sample_id, rating, rated_at, created_at) VALUES (?, ?, ?, ?, ?, ?)"),
                {UuidValue::create(), ids[p], samples[s], rating, now, now});
            rate.exec();
        }
    }
    co_return true;
}
