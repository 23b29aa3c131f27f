#pragma once

#include "TableQuery.h"

#include <QJsonArray>

// Reads every row of `query` in pages of `pageSize` rows. The query must carry a fixed order
// (e.g. order("id")). The next page is asked for only when a page came back full; the
// cancel token is checked before and after each page, and a cancelled read gives a
// BackendErrorKind::Cancelled error.
QCoro::Task<std::expected<QJsonArray, BackendError>> fetchAllRows(TableQuery query, qint64 pageSize,
                                                                  CancelToken cancel = {});
