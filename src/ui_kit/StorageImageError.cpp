#include "StorageImageError.h"

QString message(StorageImageError error)
{
    switch (error) {
    case StorageImageError::InvalidURL:
        return QStringLiteral("The image address is not valid.");
    case StorageImageError::BadServerResponse:
        return QStringLiteral("The server could not provide the image.");
    case StorageImageError::Network:
        return QStringLiteral("The image could not be downloaded.");
    case StorageImageError::Timeout:
        return QStringLiteral("The image took too long to download.");
    case StorageImageError::Cancelled:
        return {};
    case StorageImageError::NotAnImage:
        return QStringLiteral("The file is not an image or is damaged.");
    case StorageImageError::TooLarge:
        return QStringLiteral("The image is too large to open.");
    }
    return {};
}
