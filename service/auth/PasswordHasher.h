#pragma once

#include <QString>

// Password hashes: PBKDF2-SHA256 with a random 16-byte salt, stored as
// "pbkdf2-sha256$<rounds>$<salt base64>$<key base64>" so that each hash keeps its own cost.
// Both calls take a noticeable time on purpose: run them off the request thread.
namespace PasswordHasher {

QString hash(const QString &password, int rounds);
// Compares in constant time; false for a stored text in any other form.
bool verify(const QString &password, const QString &stored);
// The rounds recorded in a stored hash (0 when unreadable).
int roundsOf(const QString &stored);

} // namespace PasswordHasher
