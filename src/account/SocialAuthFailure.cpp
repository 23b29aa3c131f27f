#include "SocialAuthFailure.h"

QString SocialAuthFailure::rawValue(Stage stage)
{
    switch (stage) {
    case Stage::browser: return QStringLiteral("browser");
    case Stage::callback: return QStringLiteral("callback");
    case Stage::exchange: return QStringLiteral("exchange");
    case Stage::persistence: return QStringLiteral("persistence");
    }
    return {};
}

QString SocialAuthFailure::text() const
{
    return rawValue(stage) + QStringLiteral(": ") + detail;
}
