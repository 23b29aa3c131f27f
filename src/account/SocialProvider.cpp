#include "SocialProvider.h"

QString rawValue(SocialProvider provider)
{
    switch (provider) {
    case SocialProvider::apple: return QStringLiteral("apple");
    case SocialProvider::google: return QStringLiteral("google");
    }
    return {};
}

QString displayName(SocialProvider provider)
{
    switch (provider) {
    case SocialProvider::apple: return QStringLiteral("Apple");
    case SocialProvider::google: return QStringLiteral("Google");
    }
    return {};
}
