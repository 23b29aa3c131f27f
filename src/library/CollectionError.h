#pragma once

#include <QString>

// Why the collection service refused an operation.
enum class CollectionError {
    notAuthenticated, // nobody is signed in
};

// "You must be signed in to manage collections."
QString message(CollectionError error);
