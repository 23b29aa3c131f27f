#include "TablePaging.h"

QCoro::Task<std::expected<QJsonArray, BackendError>> fetchAllRows(TableQuery query, qint64 pageSize,
                                                                  CancelToken cancel)
{
    if (pageSize <= 0)
        co_return std::unexpected(BackendError::make(BackendErrorKind::InvalidArgument));
    QJsonArray all;
    for (qint64 offset = 0;; offset += pageSize) {
        if (cancel.isCancelled())
            co_return std::unexpected(BackendError::make(BackendErrorKind::Cancelled));
        TableQuery page = query;
        page.range(offset, offset + pageSize - 1);
        const BackendResult result = co_await page.execute(cancel);
        if (cancel.isCancelled())
            co_return std::unexpected(BackendError::make(BackendErrorKind::Cancelled));
        if (!result)
            co_return std::unexpected(result.error());
        for (const QJsonValue &row : result->rows)
            all.append(row);
        if (result->rows.size() < pageSize)
            co_return all;
    }
}
