#pragma once

#include "AuthSession.h"
#include "OAuthFlowCoordinator.h"
#include "SocialSignInError.h"

// The guard that runs one browser sign-in at a time; its flows yield the backend session.
using SocialSignInFlow = OAuthFlowCoordinator<AuthSession, SocialSignInError>;
