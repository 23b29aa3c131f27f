#pragma once

#include "ApiError.h"
#include "Caller.h"
#include "RestPreferences.h"
#include "RestQuery.h"
#include "ServiceEndpoint.h"

#include <expected>
#include <functional>

class ServiceDatabase;
class TokenVerifier;
struct TableSchema;

// The tables API under /rest/v1, as the app's table client speaks it: GET/HEAD reads with
// select lists, embedding, filters, order, paging and counts; POST inserts and upserts; PATCH
// updates; DELETE. Every request runs as its caller under the row rules, each write in one
// transaction that is rolled back whole when any part fails.
class RestEndpoint : public ServiceEndpoint
{
public:
    static constexpr auto prefix = "/rest/v1";

    RestEndpoint(ServiceDatabase &db, const TokenVerifier &verifier, int maxRows, QObject *parent = nullptr);

    QCoro::Task<ServiceResponse> handle(ServiceRequest request) override;
    ServiceResponse answer(const ServiceRequest &request);

private:
    struct Call
    {
        const ServiceRequest &request;
        const TableSchema &table;
        const Caller &caller;
        const RestPreferences &preferences;
        const RestQuery &query;
    };

    using Write = std::function<std::expected<ServiceResponse, ApiError>()>;

    // Runs `write` in one transaction: committed when it succeeds, rolled back whole otherwise.
    std::expected<ServiceResponse, ApiError> inTransaction(const Write &write);
    std::expected<ServiceResponse, ApiError> read(const Call &call);
    std::expected<ServiceResponse, ApiError> insert(const Call &call);
    std::expected<ServiceResponse, ApiError> change(const Call &call, bool removing);
    // The written rows as the answer: the select list under the read rules.
    std::expected<QByteArrayList, ApiError> representation(const Call &call, const QList<qint64> &rowIds);
    ServiceResponse rowsResponse(const Call &call, const QByteArrayList &rows, int status) const;
    std::expected<void, ApiError> checkSingle(const Call &call, qsizetype rows) const;
    QByteArray writtenRange(const Call &call, qint64 rows) const;

    ServiceDatabase &m_db;
    const TokenVerifier &m_verifier;
    int m_maxRows;
};
