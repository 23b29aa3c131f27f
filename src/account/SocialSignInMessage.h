#pragma once

#include "BackendError.h"
#include "SocialProvider.h"
#include "SocialSignInFlow.h"

#include <QString>

// The sentence shown for a failed browser sign-in; empty for a cancellation, which shows
// nothing.
QString socialSignInMessage(const SocialSignInFlow::Failure &failure, SocialProvider provider);
QString socialSignInMessage(const SocialSignInError &error, SocialProvider provider);

// The stage name the account store keeps for a failure: "provider_start", "callback",
// "persistence".
QString socialFailureStageName(SocialAuthFailure::Stage stage);

// The diagnostic detail of a backend failure: its message text.
QString socialFailureDetail(const BackendError &error);
