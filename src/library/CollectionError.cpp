#include "CollectionError.h"

QString message(CollectionError error)
{
    switch (error) {
    case CollectionError::notAuthenticated:
        return QStringLiteral("You must be signed in to manage collections.");
    }
    return {};
}
