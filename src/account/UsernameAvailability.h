#pragma once

// What the service said of a username: free, held by a profile, or no answer to rely on (the
// query failed or its answer made no sense).
enum class UsernameAvailability {
    available,
    taken,
    failed,
};
