#pragma once

#include "BackendError.h"
#include "DecodingError.h"
#include "JudgmentSettings.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <expected>
#include <variant>

class BackendClient;

// The design-judgment reads of the signed-in account on a backend client. `recordColumns` is
// the select list of the judgment records the caller reads.
class JudgmentService
{
public:
    // Nobody is signed in, or the account changed while the read ran.
    struct SignedOut
    {
    };
    using Failure = std::variant<SignedOut, BackendError, DecodingError>;

    static inline const QString settingsColumns = QStringLiteral(
        "interviews_enabled,interviews_save_archive,interviews_allow_training,interviews_mcp_summaries,"
        "interviews_mcp_transcripts");

    JudgmentService(BackendClient &client, QString recordColumns);

    const QString &recordColumns() const { return m_recordColumns; }

    // The account's switches from its "profiles" row.
    QCoro::Task<std::expected<JudgmentSettings, Failure>> fetchSettings();

private:
    static QCoro::Task<std::expected<JudgmentSettings, Failure>> settings(QPointer<BackendClient> client);

    QPointer<BackendClient> m_client;
    QString m_recordColumns;
};
