#include "JudgmentService.h"

#include "BackendClient.h"
#include "LibraryPaging.h"
#include "UuidText.h"

JudgmentService::JudgmentService(BackendClient &client, QString recordColumns)
    : m_client(&client)
    , m_recordColumns(std::move(recordColumns))
{
}

QCoro::Task<std::expected<JudgmentSettings, JudgmentService::Failure>> JudgmentService::fetchSettings()
{
    return settings(m_client);
}

QCoro::Task<std::expected<JudgmentSettings, JudgmentService::Failure>>
JudgmentService::settings(QPointer<BackendClient> client)
{
    const std::optional<QUuid> user = client ? LibraryPaging::signedInUserID(*client) : std::nullopt;
    if (!user)
        co_return std::unexpected(Failure(SignedOut{}));
    const TableQuery read =
        client->from(QStringLiteral("profiles")).select(settingsColumns).eq(QStringLiteral("id"), UuidText::upper(*user)).single();
    const BackendResult result = co_await read.execute();
    if (!client || LibraryPaging::signedInUserID(*client) != user)
        co_return std::unexpected(Failure(SignedOut{}));
    if (!result)
        co_return std::unexpected(Failure(result.error()));
    const std::expected<JudgmentSettings, DecodingError> decoded = JudgmentSettings::decode(result->object);
    if (!decoded)
        co_return std::unexpected(Failure(decoded.error()));
    co_return *decoded;
}
