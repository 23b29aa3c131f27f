#pragma once

#include "DecodingError.h"
#include "VorlaEvidence.h"
#include "VorlaProfilePoint.h"
#include "VorlaSpectrum.h"

#include <QDateTime>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QUuid>

#include <QCoroTask>

#include <expected>
#include <optional>

class BackendClient;

// A read-only snapshot of what the service holds about the signed-in user's design
// preferences: rating, annotation and feedback counts (and how many arrived since the profile
// was generated), the latest annotation and feedback, a design to annotate next, the preference
// spectrum, and the structured profile with the designs each statement cites.
struct VorlaProfileSignals
{
    // Rows as read from the backend. A missing required key fails the whole reply.
    struct Vector
    {
        std::optional<QHash<QString, double>> dimensions;
        std::optional<QHash<QString, double>> confidence;
        std::optional<qint64> totalRatings;
        static std::expected<Vector, DecodingError> decode(const QJsonValue &json);
    };
    struct Note
    {
        QString body;
        QUuid sampleId;
        static std::expected<Note, DecodingError> decode(const QJsonValue &json);
    };
    struct Save
    {
        QUuid sampleId;
        static std::expected<Save, DecodingError> decode(const QJsonValue &json);
    };
    struct Feedback
    {
        std::optional<QString> statement;
        static std::expected<Feedback, DecodingError> decode(const QJsonValue &json);
    };
    struct Point
    {
        QString text;
        QStringList evidence; // "sample:<id>", "feedback:…" or anything else (ignored)
        static std::expected<Point, DecodingError> decode(const QJsonValue &json);
    };
    struct Structured
    {
        QString headline;
        QList<Point> principles;
        QList<Point> avoid;
        std::optional<QString> change;
        static std::expected<Structured, DecodingError> decode(const QJsonValue &json);
    };
    struct Row
    {
        std::optional<QString> profileText;
        std::optional<Structured> structured;
        static std::expected<Row, DecodingError> decode(const QJsonValue &json);
    };
    struct Owner
    {
        std::optional<QString> username;
        static std::expected<Owner, DecodingError> decode(const QJsonValue &json);
    };
    struct Sample
    {
        QUuid id;
        std::optional<QString> name;
        std::optional<QString> screenshotPath;
        std::optional<Owner> profiles;
        static std::expected<Sample, DecodingError> decode(const QJsonValue &json);
        VorlaEvidence evidence() const; // "Saved design" without a name
    };

    // The structured profile as it belongs to the caller's profile text.
    struct StructuredProfile
    {
        QString headline;
        QList<VorlaProfilePoint> points; // principles, then patterns to avoid
        std::optional<QString> change;
    };

    // The profile text cut into a headline and points, addressed to the user.
    struct ParsedProfile
    {
        std::optional<QString> headline;
        QList<VorlaProfilePoint> points;
        QString text; // the whole text after stripping and rewriting
    };

    std::optional<QString> headline;
    std::optional<QList<VorlaProfilePoint>> points;
    std::optional<QString> change;
    VorlaSpectrum spectrum;
    int learnedFrom = 0;
    int reactions = 0;
    int positive = 0;
    int negative = 0;
    int annotations = 0;
    std::optional<QString> latestNote;
    std::optional<VorlaEvidence> annotateTarget;
    int newSwipes = 0;
    int newAnnotations = 0;
    int newFeedback = 0;
    std::optional<int> feedback; // absent when the feedback could not be read
    std::optional<QString> latestFeedback;
    bool loaded = false;         // a load for a signed-in user completed

    // Loading -----------------------------------------------------------------------------

    // Reads the signals of the user signed in to `client`. Never fails: each read falls back on
    // its own. `profileText` absent: the structured profile is not read; `since` absent: the
    // "new" counts stay 0. Without a signed-in user, or when the user changes during the
    // reads, the empty value comes back (loaded false).
    static QCoro::Task<VorlaProfileSignals> load(const BackendClient *client, std::optional<QString> profileText,
                                                 std::optional<QDateTime> since);
    // The same with the process's backend client.
    static QCoro::Task<VorlaProfileSignals> load(std::optional<QString> profileText, std::optional<QDateTime> since);

    // The stored structured profile, when it belongs to exactly this profile text.
    static QCoro::Task<std::optional<StructuredProfile>> loadStructuredProfile(const BackendClient *client,
                                                                              QString userId,
                                                                              std::optional<QString> profileText);
    // One design as evidence, or none.
    static QCoro::Task<std::optional<VorlaEvidence>> loadDesign(const BackendClient *client, QUuid id);

    // Stored points with their cited designs, looked up in `evidence` by the lower-cased
    // reference ("sample:<lower-case id>").
    static QList<VorlaProfilePoint> makePoints(const QList<Point> &points, bool avoid,
                                               const QHash<QString, VorlaEvidence> &evidence);

    // Profile text ------------------------------------------------------------------------

    // Strips Markdown marks, rewrites into the second person, and cuts the text into a
    // headline and points (avoid flags set, no evidence).
    static ParsedProfile parseProfileText(const QString &text);
    // Third-person statements about the user ("The user prefers", "They favor", "their")
    // rewritten to address the user ("You prefer", "You favor", "your").
    static QString secondPerson(const QString &text);
    // A third-person verb's base form, lower-cased ("relies" → "rely", "is" → "are").
    static QString baseForm(const QString &verb);

    static const QSet<QString> &thirdPersonVerbs();
    static const QHash<QString, QString> &irregularBaseForms();
    static const QRegularExpression &avoidPattern();
};
