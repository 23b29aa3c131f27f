#pragma once

#include "LibraryTestFixture.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QMap>

#include <memory>
#include <optional>

namespace RatingTest {

using namespace LibraryTest;

inline const QString ratingsPath = QStringLiteral("/rest/v1/design_ratings");
inline const QString samplesPath = QStringLiteral("/rest/v1/samples");

template<typename T>
QCoro::Task<> keep(QCoro::Task<T> task, std::shared_ptr<std::optional<T>> out)
{
    T value = co_await std::move(task);
    out->emplace(std::move(value));
}

// Runs a task to its end on its own; the result appears in the returned slot.
template<typename T>
std::shared_ptr<std::optional<T>> launch(QCoro::Task<T> task)
{
    auto slot = std::make_shared<std::optional<T>>();
    keep(std::move(task), slot);
    return slot;
}

// The task's result, for result types without a default value.
template<typename T>
T result(QCoro::Task<T> task)
{
    auto slot = std::make_shared<std::optional<T>>();
    QCoro::waitFor(keep(std::move(task), slot));
    return std::move(**slot);
}

// Answers GET requests to each path from its rows, honouring the "offset" and "limit" items
// as the backend does; anything else gets 404.
inline void servePages(FakeBackend &fake, const QMap<QString, QJsonArray> &tables)
{
    fake.setHandler([tables](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
        if (r.method != QStringLiteral("GET") || !tables.contains(r.path))
            return ScriptedResponse::error(404, QStringLiteral("PGRST"), QStringLiteral("no route"));
        const QJsonArray all = tables.value(r.path);
        const qsizetype offset = r.query.queryItemValue(QStringLiteral("offset")).toLongLong();
        const qsizetype limit = r.query.hasQueryItem(QStringLiteral("limit"))
                                    ? r.query.queryItemValue(QStringLiteral("limit")).toLongLong()
                                    : all.size();
        QJsonArray page;
        for (qsizetype i = offset; i < std::min(all.size(), offset + limit); ++i)
            page.append(all.at(i));
        return ScriptedResponse::json(page);
    });
}

// The "offset" item of each request.
inline QList<int> offsets(const QList<RecordedRequest> &requests)
{
    QList<int> out;
    for (const RecordedRequest &r : requests)
        out.append(r.query.queryItemValue(QStringLiteral("offset")).toInt());
    return out;
}

// A select list as the client sends it: without blanks.
inline QString wire(QString columns)
{
    return columns.remove(QLatin1Char(' '));
}

// The query items of a read of the user's rows from `offset`, 500 at a time.
inline Items pageItems(const QString &select, const QString &order, int offset = 0, const QString &user = userA)
{
    return {{"select", wire(select)}, {"user_id", "eq." + user}, {"order", order},
            {"offset", QString::number(offset)}, {"limit", "500"}};
}

} // namespace RatingTest
