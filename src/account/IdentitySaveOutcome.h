#pragma once

#include "ProfileIdentity.h"

#include <QString>

// What saving a username and display name together came to.
struct IdentitySaveOutcome
{
    enum class Kind {
        invalid, // the input or the service refused a field: see `errors`
        failed,  // nothing was saved: `message` is for the whole form
        saved,   // both values are stored and the store shows them
    };

    Kind kind = Kind::saved;
    ProfileIdentity::Errors errors;
    QString message;

    static IdentitySaveOutcome invalid(ProfileIdentity::Errors errors) { return {Kind::invalid, std::move(errors), {}}; }
    static IdentitySaveOutcome failed(QString message) { return {Kind::failed, {}, std::move(message)}; }
    static IdentitySaveOutcome saved() { return {Kind::saved, {}, {}}; }

    friend bool operator==(const IdentitySaveOutcome &, const IdentitySaveOutcome &) = default;
};
