#include "SocialSignInMessage.h"

namespace {

QString connectText(SocialProvider provider)
{
    return QStringLiteral("Unable to connect to ") + displayName(provider)
           + QStringLiteral(". Please try again or continue with email.");
}

bool mentionsRateLimit(const QString &detail)
{
    const QString lower = detail.toLower();
    return lower.contains(QLatin1String("rate")) || lower.contains(QLatin1String("too many"));
}

} // namespace

QString socialSignInMessage(const SocialSignInError &error, SocialProvider provider)
{
    if (std::holds_alternative<CancellationError>(error))
        return {};
    if (const auto *plain = std::get_if<SocialAuthError>(&error); plain && *plain == SocialAuthError::cancelled)
        return {};
    QString text = connectText(provider);
    if (const auto *failure = std::get_if<SocialAuthFailure>(&error)) {
        if (failure->stage == SocialAuthFailure::Stage::persistence)
            text = QStringLiteral("Your login couldn’t be saved on this computer. Please try again.");
        if (mentionsRateLimit(failure->detail))
            text = QStringLiteral("Too many attempts. Please wait a moment and try again.");
    }
    return text;
}

QString socialSignInMessage(const SocialSignInFlow::Failure &failure, SocialProvider provider)
{
    if (std::holds_alternative<CancellationError>(failure))
        return {};
    if (const auto *error = std::get_if<SocialSignInError>(&failure))
        return socialSignInMessage(*error, provider);
    return connectText(provider); // another sign-in is in progress
}

QString socialFailureStageName(SocialAuthFailure::Stage stage)
{
    switch (stage) {
    case SocialAuthFailure::Stage::browser: return QStringLiteral("provider_start");
    case SocialAuthFailure::Stage::callback:
    case SocialAuthFailure::Stage::exchange: return QStringLiteral("callback");
    case SocialAuthFailure::Stage::persistence: return QStringLiteral("persistence");
    }
    return {};
}

QString socialFailureDetail(const BackendError &error)
{
    return error.message;
}
