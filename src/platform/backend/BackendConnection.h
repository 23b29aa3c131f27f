#pragma once

#include <QUrl>

class BackendClient;

// The one backend client of the process. Created on first use, exactly once even when several
// threads ask at the same moment: the session store's one-time migration runs, then a
// FileAuthLocalStorage becomes the session storage of a client for ServiceEndpoints::current().
// It lives until the process ends.
BackendClient &backendClient();

// The project's base URL (from which public storage URLs are built).
QUrl backendProjectURL();
