#include "LibraryPaging.h"

#include "BackendClient.h"
#include "JsonFields.h"
#include "UuidText.h"

#include <QPointer>

namespace LibraryPaging {

std::optional<QUuid> signedInUserID(const BackendClient &client)
{
    const std::optional<AuthUser> user = client.auth()->currentUser();
    if (!user)
        return std::nullopt;
    return UuidText::parse(user->id);
}

QCoro::Task<std::expected<QJsonArray, LibraryFailure>> fetchAllRows(const BackendClient *client, TableQuery query,
                                                                    std::optional<QUuid> account,
                                                                    CancelToken cancel)
{
    const QPointer<const BackendClient> guard(client);
    const auto stillValid = [&] {
        if (cancel.isCancelled() || !guard)
            return false;
        return !account || signedInUserID(*guard) == account;
    };
    QJsonArray all;
    for (qint64 offset = 0;; offset += pageSize) {
        if (!stillValid())
            co_return std::unexpected(LibraryFailure(CancellationError()));
        TableQuery page = query;
        page.range(offset, offset + pageSize - 1);
        const BackendResult result = co_await page.execute(cancel);
        if (!stillValid())
            co_return std::unexpected(LibraryFailure(CancellationError()));
        if (!result)
            co_return std::unexpected(LibraryFailure(result.error()));
        for (const QJsonValue &row : result->rows)
            all.append(row);
        if (result->rows.size() < pageSize)
            co_return all;
    }
}

std::expected<QSet<QUuid>, LibraryFailure> idsIn(const QJsonArray &rows, QLatin1String column)
{
    QSet<QUuid> ids;
    for (const QJsonValue &row : rows) {
        const JsonFields::Field<QUuid> id = JsonFields::uuid(row.toObject().value(column));
        if (!id)
            return libraryFailure(id.error());
        if (!*id)
            return libraryFailure(DecodingError::missingValue);
        ids.insert(**id);
    }
    return ids;
}

} // namespace LibraryPaging
