#pragma once

#include <QString>

// Why cloud sync refused to write or read the library.
enum class CloudSyncError {
    notSignedIn, // nobody is signed in, or another account signed in while a request was out
};

// "Sign in to sync your library."
QString message(CloudSyncError error);
