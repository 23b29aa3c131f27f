#pragma once

#include "DecodingError.h"
#include "ReferencePerson.h"

#include <QJsonValue>
#include <QString>

#include <expected>
#include <optional>

// One person the service suggests following, with why ("reason", shown on the row) and the code
// that picks the section ("reason_code").
struct PeopleSuggestion
{
    enum class Section { contacts, network, vorla };

    ReferencePerson profile;
    std::optional<QString> reason;
    std::optional<QString> reasonCode;

    // {"profile": person (required), "reason", "reason_code"}.
    static std::expected<PeopleSuggestion, DecodingError> decode(const QJsonValue &value);

    // "contact_circle" → contacts, "mutual_follow" → network (exactly, letter case included),
    // anything else or none → vorla.
    Section section() const;
    static QString rawValue(Section section);
    static QList<Section> allSections();

    friend bool operator==(const PeopleSuggestion &, const PeopleSuggestion &) = default;
};
