#pragma once

#include "DecodingError.h"
#include "VorlaEvidence.h"
#include "VorlaInsights.h"
#include "VorlaProfileSignals.h"

#include <QDateTime>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <QCoroTask>

#include <expected>
#include <optional>

class BackendClient;

// The month-by-month history of the user's design preferences for the profile page's
// timeline: the designs collected, the ratings and likes, the notes written, what the AI tools
// were told, and how the generated profile and the preference spectrum changed. Read afresh on
// every load and never written back.
struct VorlaHistory
{
    struct Counts
    {
        int references = 0; // designs collected, duplicates removed
        int swipes = 0;     // ratings of any value
        int liked = 0;      // ratings above 0
        int notes = 0;      // note rows, blank ones included
        int versions = 0;   // profile versions

        friend bool operator==(const Counts &, const Counts &) = default;
    };

    struct Version
    {
        QUuid id;
        QDateTime generatedAt;
        QString headline;
        std::optional<QString> change;
        QStringList learnedFrom; // statements of AI-tool feedback this version first took in

        friend bool operator==(const Version &, const Version &) = default;
    };

    struct Note
    {
        QUuid id; // new for every load
        QString body;
        QDateTime at;
        std::optional<VorlaEvidence> design;
    };

    // A spectrum axis whose verdict changed during a month.
    struct Move
    {
        QString title;
        QString from;
        QString to;

        friend bool operator==(const Move &, const Move &) = default;
    };

    struct Detail
    {
        QList<Version> versions;        // newest first
        QList<Note> notes;              // up to 2, newest first
        QStringList tags;               // of the month's design insights
        QStringList swatches;           // up to 8 hex colours
        QList<VorlaEvidence> evidence;  // up to 4 designs collected
        QList<VorlaEvidence> liked;     // up to 4 designs liked by swiping, not in evidence
        QList<Move> moves;
        QSet<QString> added;            // lower case
        QStringList dropped;            // as written
    };

    struct Month
    {
        QString key;   // "2024-03", in UTC
        QString label; // "March 2024" in the user's language
        Counts counts;
        bool quiet = false;
        std::optional<Detail> detail;
    };

    // Rows as read from the backend --------------------------------------------------------

    using Owner = VorlaProfileSignals::Owner;
    using Design = VorlaProfileSignals::Sample; // the design a rating or note is about

    struct VersionRow
    {
        struct Structured
        {
            std::optional<QString> headline;
            std::optional<QString> change;
            static std::expected<Structured, DecodingError> decode(const QJsonValue &json);
        };
        QUuid id;
        QDateTime generatedAt;
        std::optional<QString> profileText;
        std::optional<Structured> structured;
        std::optional<QStringList> feedbackIds;
        static std::expected<VersionRow, DecodingError> decode(const QJsonValue &json);
    };

    // The rater's preference vector when a rating was made. Read leniently: only a value that
    // is not an object fails.
    struct Snapshot
    {
        std::optional<QHash<QString, double>> dimensions; // absent when none is a number
        std::optional<qint64> totalRatings;
        static std::expected<Snapshot, DecodingError> decode(const QJsonValue &json);
    };

    struct Rating
    {
        QDateTime ratedAt;
        qint64 rating = 0; // above 0: liked
        std::optional<Snapshot> snapshot;
        std::optional<Design> design;
        static std::expected<Rating, DecodingError> decode(const QJsonValue &json);
    };

    struct NoteRow
    {
        QDateTime createdAt;
        QString body;
        std::optional<Design> design;
        static std::expected<NoteRow, DecodingError> decode(const QJsonValue &json);
    };

    struct Vector
    {
        std::optional<QHash<QString, double>> dimensions;
        std::optional<QDateTime> updatedAt;
        static std::expected<Vector, DecodingError> decode(const QJsonValue &json);
    };

    struct Feedback
    {
        QString id;
        QString statement;
        static std::expected<Feedback, DecodingError> decode(const QJsonValue &json);
    };

    // The current profile, the versions' last fallback.
    struct Current
    {
        QUuid id;
        std::optional<QDateTime> generatedAt;
        std::optional<QString> profileText;
        static std::expected<Current, DecodingError> decode(const QJsonValue &json);
    };

    // Everything the month assembly takes besides the references.
    struct Rows
    {
        QList<VersionRow> versions;               // newest first
        std::optional<QList<Rating>> ratings;     // newest first; absent when the read failed
        std::optional<QList<NoteRow>> notes;      // newest first; absent when the read failed
        std::optional<Vector> vector;
        QHash<QUuid, QStringList> learnedFromIDs; // version → feedback ids it first listed
        QHash<QString, QString> statements;       // feedback id → statement
    };

    struct Assembly
    {
        QList<Month> months; // newest first
        std::optional<QString> since;
    };

    // One point of an axis's history: the axis value on a day.
    struct SeriesPoint
    {
        QDateTime date;
        QString month; // monthKey(date)
        double value = 0;
    };
    using SpectrumSeries = QHash<QString, QList<SeriesPoint>>; // axis key → points, oldest first

    static constexpr qint64 versionLimit = 500;
    static constexpr qint64 ratingLimit = 2000;
    static constexpr qint64 noteLimit = 2000;
    static constexpr qsizetype statementLookupLimit = 500;
    static constexpr qsizetype statementChunkSize = 100; // ids per request, for short URLs

    QList<Month> months; // newest first; only months with activity
    int versionCount = 0;
    int swipeCount = 0;
    std::optional<QString> since; // label of the oldest month

    // Loading ------------------------------------------------------------------------------

    // Reads the history of the user signed in to `client` and assembles its months on the
    // thread pool. Never fails: each read that fails only removes its data; without a user,
    // or without any month, the history is empty. `references` are the user's own designs
    // and saves as the profile page builds them.
    static QCoro::Task<VorlaHistory> load(const BackendClient *client, QList<VorlaInsights::Reference> references);
    // The same with the process's backend client.
    static QCoro::Task<VorlaHistory> load(QList<VorlaInsights::Reference> references);

    // The reads, each for the user id in upper case. Versions fall back on a select without
    // "feedback_ids", then on the current profile; the others give nothing when they fail.
    // Rows that do not read are skipped one by one.
    static QCoro::Task<QList<VersionRow>> fetchVersions(const BackendClient *client, QString userId);
    static QCoro::Task<std::optional<QList<Rating>>> fetchRatings(const BackendClient *client, QString userId);
    static QCoro::Task<std::optional<QList<NoteRow>>> fetchNotes(const BackendClient *client, QString userId);
    static QCoro::Task<std::optional<Vector>> fetchVector(const BackendClient *client, QString userId);
    // The statements of `ids` (at most 500), asked for 100 ids at a time; the first row of an
    // id wins. Nothing when any request fails.
    static QCoro::Task<std::optional<QHash<QString, QString>>> fetchStatements(const BackendClient *client,
                                                                              QString userId, QStringList ids);

    // Credits each feedback id to the oldest version (of `versions`, newest first) that lists
    // it. `seen` receives every id once, oldest version's first.
    static QHash<QUuid, QStringList> creditFeedback(const QList<VersionRow> &versions, QStringList *seen);

    // Month assembly -----------------------------------------------------------------------

    // The months with activity, newest first, and the label of the oldest. Pure; any thread.
    static Assembly buildMonths(const QList<VorlaInsights::Reference> &references, const Rows &rows);

    // "%04d-%02d" / "%04d-%02d-%02d" of the date in UTC.
    static QString monthKey(const QDateTime &date);
    static QString dayKey(const QDateTime &date);
    // "March 2024" (the stand-alone month name and the year in the current locale); the key
    // itself when it names no month.
    static QString monthLabel(const QString &key);
    // "name:<trimmed lower-case name>", or "id:<upper-case id>" for a blank or placeholder name
    // ("Untitled", "Screenshot 3", "IMG_2041", "Design"…).
    static QString referenceKey(const VorlaEvidence &evidence);
    static QList<VorlaInsights::Reference> uniqueReferences(const QList<VorlaInsights::Reference> &references);
    // Evidence only for a design with a screenshot and an owner's username.
    static std::optional<VorlaEvidence> designEvidence(const std::optional<Design> &design);
    static SpectrumSeries spectrumSeries(const QList<Rating> &ratings, const std::optional<Vector> &vector);
    static std::optional<Move> move(const VorlaSpectrum::AxisDefinition &axis, const QString &monthKey,
                                    const SpectrumSeries &series);
    static Version version(const VersionRow &row, const QHash<QUuid, QStringList> &learnedFromIDs,
                           const QHash<QString, QString> &statements);
};
