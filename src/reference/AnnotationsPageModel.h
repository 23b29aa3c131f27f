#pragma once

#include "AnnotatedDesign.h"
#include "AnnotatedDesignList.h"
#include "CancelToken.h"
#include "DecodingError.h"
#include "RelativeDateFormatter.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonArray>
#include <QObject>
#include <QPointer>
#include <qqmlintegration.h>

#include <expected>
#include <optional>

class BackendClient;
class Clock;
class NotificationCenter;

// The annotations page: every note the signed-in user has written, one card per design, the
// most recently annotated design first; search over names and notes, opening a design on its
// annotations and copying the prompt that points an AI tool at it. The page reads the notes
// itself, 500 newest at most, and never writes to the backend.
//
// The page remembers whose notes it shows: when nobody or another account is signed in, the
// designs, the search and the copied state go at once. A load that finishes after the account
// changed is dropped.
class AnnotationsPageModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The signed-in user's username; empty while it is not loaded.
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged FINAL)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged FINAL)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY loadFailedChanged FINAL)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged FINAL)
    Q_PROPERTY(bool hasDesigns READ hasDesigns NOTIFY designsChanged FINAL)
    Q_PROPERTY(int noteCount READ noteCount NOTIFY designsChanged FINAL)
    Q_PROPERTY(QString headline READ headline NOTIFY designsChanged FINAL)
    Q_PROPERTY(bool showsLimitLine READ showsLimitLine NOTIFY designsChanged FINAL)
    Q_PROPERTY(QString limitLine READ limitLine CONSTANT FINAL)
    Q_PROPERTY(bool hasMatches READ hasMatches NOTIFY filteredChanged FINAL)
    Q_PROPERTY(QString noMatchText READ noMatchText NOTIFY queryChanged FINAL)
    Q_PROPERTY(AnnotatedDesignList *cards READ cards CONSTANT FINAL)
    // The design whose prompt was just copied, as upper-case text; empty for none.
    Q_PROPERTY(QString copiedID READ copiedIDText NOTIFY copiedChanged FINAL)

public:
    struct Services
    {
        BackendClient *client = nullptr;
        Clock *clock = nullptr;
        NotificationCenter *notifications = nullptr;
        QUrl webHost;
        QUrl projectURL;

        // The process-wide backend client, the system clock, the default center and the
        // configured hosts.
        static Services standard();
    };

    // One annotation row with its embedded design and the design's owner.
    struct Row
    {
        QUuid id;
        QString body;
        std::optional<double> x;
        std::optional<double> y;
        QDateTime createdAt;
        QUuid sampleID;
        bool hasSample = false;
        std::optional<QString> name;
        std::optional<QString> screenshotPath;
        std::optional<bool> isArchived;
        std::optional<QString> ownerUsername;
    };

    static constexpr int limit = 500;
    static inline const QString table = QStringLiteral("vorla_design_annotations");
    static inline const QString columns
        = QStringLiteral("id, body, x, y, created_at, sample_id, samples(name, screenshot_path, is_archived, "
                         "profiles(username))");
    static inline const QString loadFailedMessage
        = QStringLiteral("Your annotations didn\u2019t load. Your notes are still saved.");
    static constexpr auto copiedDuration = std::chrono::seconds(2);

    explicit AnnotationsPageModel(QObject *parent = nullptr);
    AnnotationsPageModel(Services services, QObject *parent = nullptr);
    ~AnnotationsPageModel() override;

    QString username() const { return m_username; }
    void setUsername(const QString &username);
    bool loaded() const { return m_loaded; }
    bool loadFailed() const { return m_loadFailed; }
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    const QList<AnnotatedDesign> &designs() const { return m_designs; }
    bool hasDesigns() const { return !m_designs.isEmpty(); }
    int noteCount() const;
    QString headline() const;
    bool showsLimitLine() const { return noteCount() >= limit; }
    QString limitLine() const;
    const QList<AnnotatedDesign> &filteredDesigns() const { return m_cards->designs(); }
    bool hasMatches() const { return !filteredDesigns().isEmpty(); }
    QString noMatchText() const;
    AnnotatedDesignList *cards() const { return m_cards; }
    const std::optional<QUuid> &copiedID() const { return m_copiedID; }
    QString copiedIDText() const;

    // Reads the newest notes again; the page runs it each time it comes into view.
    QCoro::Task<> load();
    Q_INVOKABLE void startLoad();
    // Opens an available design's reference page on its annotations.
    Q_INVOKABLE void open(const QString &designID);
    // Copies an available design's prompt and shows "Copied" on its card for 2 s.
    Q_INVOKABLE void copyPrompt(const QString &designID);
    // Back to the whole list.
    Q_INVOKABLE void clearQuery() { setQuery(QString()); }
    // The library on its All Saves tab.
    Q_INVOKABLE void goToSaves();

    // The rows grouped by design, in reply order: designs by their newest note, notes newest
    // first. `username` empty: not loaded, and every owner shows.
    static QList<AnnotatedDesign> group(const QList<Row> &rows, const QString &username);
    static std::expected<QList<Row>, DecodingError> decodeRows(const QJsonArray &rows);
    // The designs whose name holds the query whole, the others with only their notes that
    // hold it; case and accents folded, spaces and tabs around the query ignored.
    static QList<AnnotatedDesign> filter(const QList<AnnotatedDesign> &designs, const QString &query);
    // 1, 2, … for the design's pinned notes in list order.
    static QHash<QUuid, int> pinNumbers(const AnnotatedDesign &design);
    static QString headline(int noteCount, int designCount);

Q_SIGNALS:
    void usernameChanged();
    void loadedChanged();
    void loadFailedChanged();
    void queryChanged();
    void designsChanged();
    void filteredChanged();
    void copiedChanged();

private:
    static QCoro::Task<> runLoad(QPointer<AnnotationsPageModel> self, Services services, QUuid account,
                                 CancelToken cancel);
    static QCoro::Task<> expireCopied(QPointer<AnnotationsPageModel> self, Clock *clock, QUuid id, CancelToken cancel);

    std::optional<QUuid> signedInUser() const;
    void followAccount();
    void setLoaded(bool loaded);
    void setLoadFailed(bool failed);
    void setDesigns(const QList<AnnotatedDesign> &designs);
    void setCopiedID(const std::optional<QUuid> &id);
    void refilter();
    const AnnotatedDesign *design(const QString &designID) const;

    Services m_services;
    CancelToken m_life = CancelToken::create();
    RelativeDateFormatter m_dates;
    AnnotatedDesignList *m_cards;
    std::optional<QUuid> m_account;
    QString m_username;
    bool m_loaded = false;
    bool m_loadFailed = false;
    QString m_query;
    QList<AnnotatedDesign> m_designs;
    std::optional<QUuid> m_copiedID;
};
