#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// How far one account has come in the first-session guide.
struct FirstSessionProgress
{
    enum class Stage {
        swiping,
        upload,
        complete,
    };

    Stage stage = Stage::swiping;
    qint64 ratingCount = 0;

    static QString rawValue(Stage stage);
    static std::optional<Stage> stageFromRawValue(const QString &raw);

    // {"stage":"swiping","ratingCount":3}
    QByteArray toJson() const;
    // None for malformed JSON, a missing member, an unknown stage or a count that is not an
    // integer.
    static std::optional<FirstSessionProgress> fromJson(const QByteArray &json);

    friend bool operator==(const FirstSessionProgress &, const FirstSessionProgress &) = default;
};
