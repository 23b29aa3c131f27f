#pragma once

#include "LibraryFailure.h"
#include "TableQuery.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QList>
#include <QSet>
#include <QUuid>

#include <expected>
#include <optional>

class BackendClient;

// Reading the signed-in user's rows for the library services.
namespace LibraryPaging {

inline constexpr qint64 pageSize = 500;

// The signed-in user's id as the backend client holds it now (no request); none when nobody,
// or no readable id, is signed in.
std::optional<QUuid> signedInUserID(const BackendClient &client);

// Reads every row of `query` (which carries a fixed order) in pages of 500, asking for the
// next page only when a page came back full. The task's cancellation is checked before the
// first page and after every page; when `account` is given, the signed-in user must still be
// that account after every page. Either failing gives a CancellationError; a backend error is
// passed on unchanged.
QCoro::Task<std::expected<QJsonArray, LibraryFailure>> fetchAllRows(const BackendClient *client, TableQuery query,
                                                                    std::optional<QUuid> account,
                                                                    CancelToken cancel);

// Every row decoded with `decode` (giving std::expected<T, DecodingError>); the first row
// that does not decode fails the list.
template<typename T, typename Decode>
std::expected<QList<T>, LibraryFailure> decodeRows(const QJsonArray &rows, Decode decode)
{
    QList<T> out;
    out.reserve(rows.size());
    for (const QJsonValue &row : rows) {
        std::expected<T, DecodingError> read = decode(row);
        if (!read)
            return std::unexpected(LibraryFailure(read.error()));
        out.append(std::move(*read));
    }
    return out;
}

// The ids in `column` of every row; a row whose id is missing or unreadable fails the set.
std::expected<QSet<QUuid>, LibraryFailure> idsIn(const QJsonArray &rows, QLatin1String column);

} // namespace LibraryPaging
