#pragma once

#include <QString>

// Why a remote image could not be had.
enum class StorageImageError {
    InvalidURL,        // no URL, or one that is neither a storage object nor http(s)
    BadServerResponse, // the server answered with a status outside 200–299
    Network,           // no connection, or the transfer failed
    Timeout,           // the transfer took longer than its time-out
    Cancelled,         // the caller cancelled, or the signed-in account changed meanwhile
    NotAnImage,        // the bytes are no image we can decode
    TooLarge,          // the image has more pixels than we decode
};

QString message(StorageImageError error);
