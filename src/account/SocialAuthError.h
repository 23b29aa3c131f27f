#pragma once

// Failures of the browser sign-in that carry no detail. The flow raises only `cancelled`: the
// person cancelled, the sign-in timed out waiting for the browser, or sign-out ended it.
enum class SocialAuthError {
    cancelled,
    invalidCallback,
    couldNotStart,
    persistenceFailed,
};
