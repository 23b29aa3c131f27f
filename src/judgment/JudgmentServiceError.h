#pragma once

#include <QString>

// Why the judgment service refused or could not confirm an operation; each case has one
// sentence the screens show.
enum class JudgmentServiceError {
    signedOut,    // nobody, or another account, is signed in
    disabled,     // judgments are not switched on for the account
    unavailable,  // the design cannot be read (gone, archived, hidden, no image)
    notConfirmed, // the backend's answer or a re-read does not show the write
    incomplete,   // the draft is not finished, or there was nothing to summarise
    completed,    // the interview is already completed
};

// "Sign in to the same Vorla account to continue this judgment." …
QString message(JudgmentServiceError error);
