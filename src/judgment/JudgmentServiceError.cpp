#include "JudgmentServiceError.h"

QString message(JudgmentServiceError error)
{
    switch (error) {
    case JudgmentServiceError::signedOut:
        return QStringLiteral("Sign in to the same Vorla account to continue this judgment.");
    case JudgmentServiceError::disabled:
        return QStringLiteral("Design Judgment isn\u2019t enabled for your account yet.");
    case JudgmentServiceError::unavailable:
        return QStringLiteral("This design is no longer available. Your written draft is still on this computer.");
    case JudgmentServiceError::notConfirmed:
        return QStringLiteral("Couldn\u2019t confirm the save. Your draft is safe on this computer. Try again.");
    case JudgmentServiceError::incomplete:
        return QStringLiteral("Answer each question and choose a verdict before finishing.");
    case JudgmentServiceError::completed:
        return QStringLiteral("This judgment has already been completed. Reopen it from History.");
    }
    return {};
}
