#pragma once

#include "CancellationError.h"
#include "SocialAuthError.h"
#include "SocialAuthFailure.h"

#include <variant>

// How one browser sign-in flow fails: a failure at a stage, a cancellation by the person, or
// the cancellation of the task that runs it.
using SocialSignInError = std::variant<SocialAuthFailure, SocialAuthError, CancellationError>;
