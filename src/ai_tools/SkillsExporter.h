#pragma once

#include "CancelToken.h"
#include "DesignTokenDescriptions.h"
#include "KeychainStore.h"
#include "Project.h"
#include "Sample.h"
#include "StorageImageLoader.h"
#include "VorlaExportConfig.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class BackendClient;
class Clock;

// Image bytes of the export's samples, by sample id.
using SkillImages = QHash<QUuid, QByteArray>;

// Writes the user's design library as skill files for AI coding tools: for Codex
// (~/.agents/skills/vorla), Claude Code (~/.claude/skills/vorla) and Cursor
// (~/.cursor/skills/vorla) the document "SKILL.md" with its backups and sample images, for
// Codex the manifest "agents/openai.yaml", and beside each folder the anti-slop skill.
//
// Also the skill beacon token: a per-user secret kept in the Secret Service and registered with
// the backend as its SHA-256 digest; the documents put it in their usage ping.
//
// A value type: every run works on its own copy, so the caller's exporter may go away while a
// run is in progress. The document builders and writers are static and thread-safe; the file
// work of a run happens off the GUI thread.
class SkillsExporter : public DesignTokenDescriptions
{
public:
    // What the exporter reads from the rest of the app; tests replace it.
    struct Environment
    {
        // The backend client: the project URL of the screenshots and the registration call.
        std::function<BackendClient *()> backend;
        // The signed-in user's id, empty when nobody is signed in.
        std::function<QString()> currentUserId;
        // The key store holding each user's beacon token.
        std::function<KeychainStore()> keychain;
        // Downloads a screenshot (StorageImageLoader::fetchData).
        std::function<QCoro::Task<FetchedImageDataResult>(QUrl)> fetchImageData;
        Clock *clock = nullptr;
    };

    static constexpr auto documentName = "SKILL.md";
    static constexpr auto skillName = "vorla-design-library";
    static constexpr auto antiSlopSkillName = "antislop-design-guardrails";
    static constexpr int backupsKept = 1;
    static constexpr qint64 maxImageBytes = 20 * 1024 * 1024;

    // The process-wide backend client, key store, image loader and the system clock.
    static Environment defaultEnvironment();

    // The three skill folders under the home folder.
    explicit SkillsExporter(Environment environment = defaultEnvironment());

    const QString &codexPath() const { return m_codexPath; }
    const QString &claudePath() const { return m_claudePath; }
    const QString &cursorPath() const { return m_cursorPath; }

    // MARK: Export run

    // Writes the skill files of every tool switched on in `config`. Does nothing when the
    // export is off or no sample is left after dropping the archived ones. Screenshots are
    // downloaded one after the other (the sample `pendingSampleID` takes `pendingImageData`
    // instead); the run stops without writing anything when `cancel` fires or the signed-in
    // user changes meanwhile. Without `beaconToken` the token registered for the signed-in
    // user is used. Never fails: problems are logged and the run goes on.
    QCoro::Task<> exportSkills(QList<Sample> samples, std::optional<QString> profileText, QList<Project> projects,
                               VorlaExportConfig config, std::optional<QString> beaconToken = std::nullopt,
                               std::optional<QByteArray> pendingImageData = std::nullopt,
                               std::optional<QUuid> pendingSampleID = std::nullopt, CancelToken cancel = {}) const;

    // The anti-slop skill beside the folder of every tool switched on: written, or removed
    // with its folder when that is left empty. A "SKILL.md" there that is not ours (its front
    // matter does not name the anti-slop skill) is left as it is.
    void writeAntiSlopSkill(const VorlaExportConfig &config) const;
    void removeAntiSlopSkill(const VorlaExportConfig &config) const;
    static QString antiSlopSkillDocument();
    // True when `text` starts with a front matter block that has "name: antislop-design-guardrails".
    static bool isAntiSlopSkillDocument(const QByteArray &text);

    // MARK: Skill documents

    static QString buildSkillMarkdown(const QList<Sample> &samples, const std::optional<QString> &profileText,
                                      const QList<Project> &projects, const QString &skillFolder,
                                      const std::optional<QString> &beaconToken, const VorlaExportConfig &config,
                                      const QDateTime &now);
    static QString frontMatter(const VorlaExportConfig &config, qsizetype sampleCount, const QDateTime &now);
    static QString telemetryBlock(const std::optional<QString> &beaconToken);
    static QString agentRoutingNotes(const VorlaExportConfig &config);
    static QString sampleEntry(const Sample &sample, const QList<Project> &projects, const QString &skillFolder,
                               const QString &imageFileName);
    // Category name → its samples, each list in input order.
    static QMap<QString, QList<Sample>> groupByCategory(const QList<Sample> &samples);
    // Project id → its samples, in input order; samples without a project are left out.
    static QHash<QUuid, QList<Sample>> groupByProject(const QList<Sample> &samples);

    // Before the document is replaced by `nextDocument`: copies it to "<name>.bak-yyyyMMdd-HHmmss"
    // (local time) unless the two differ only in their export time, and keeps only the newest
    // of these backups, so that exports leave one copy of what was there before, not a pile.
    static void backupSkillFile(const QString &skillFolder, const QString &documentName, const QString &nextDocument,
                                const QDateTime &now);
    // True when the two documents differ at most in their "updated_at: " line.
    static bool sameApartFromExportTime(const QString &a, const QString &b);
    // Writes the document atomically, then (with sample images on) each sample's image and
    // removes the ".png" files of samples that are gone.
    static void writeSkillFiles(const QString &skillFolder, const QString &documentName, const QString &document,
                                const QList<Sample> &samples, const VorlaExportConfig &config,
                                const SkillImages &images);
    static void writeCodexManifest(const QString &codexFolder);

    // A sample's image file name: the name on one line, spaces as "-", lowercased, "/", "\" and
    // NUL as "-", leading dots as "-", then ".png".
    static QString imageFileName(const QString &sampleName);
    // The file name of every sample; samples whose names coincide get "-" and the start of
    // their id before ".png", so that each one keeps its own image.
    static QHash<QUuid, QString> imageFileNames(const QList<Sample> &samples);
    // Line breaks (CR LF, LF, CR, VT, FF, NEL, LS, PS) turned into single spaces.
    static QString singleLine(const QString &text);
    // PNG, JPEG, GIF or WebP bytes of at most 20 MB.
    static bool isSkillImage(const QByteArray &bytes);

    // MARK: Skill beacon token

    // Loads or creates the signed-in user's token, records it for the export and registers it.
    // Started after every completed sign-in; never fails.
    static QCoro::Task<> ensureSkillBeaconToken(Environment environment = defaultEnvironment());
    // The token stored under `key`; a new one when there is none (none if it cannot be saved).
    static QCoro::Task<std::optional<QString>> loadOrCreateSkillBeaconToken(QString key, KeychainStore keychain);
    // "vsk_" and 24 secure random bytes in URL-safe Base64 without padding.
    static QString makeSkillBeaconToken();
    static QString makeSkillBeaconToken(const QByteArray &randomBytes);
    // Lowercase hexadecimal SHA-256 of the token's UTF-8 bytes.
    static QString skillBeaconTokenHash(const QString &token);
    // Sends the token's digest and first 16 characters to "register_skill_beacon_token".
    static QCoro::Task<> registerSkillBeaconToken(QString token, Environment environment = defaultEnvironment());
    // The recorded token when it belongs to the signed-in user.
    static std::optional<QString> currentSkillBeaconToken(const Environment &environment = defaultEnvironment());

private:
    struct ExportRun;
    struct GatheredImages;

    static QCoro::Task<> run(SkillsExporter exporter, ExportRun input, CancelToken cancel);
    static QCoro::Task<GatheredImages> gatherImages(SkillsExporter exporter, ExportRun input, CancelToken cancel);
    void writeTargets(const ExportRun &run, const SkillImages &images, const QDateTime &now) const;
    QStringList antiSlopFolders(const VorlaExportConfig &config) const;

    Environment m_environment;
    QString m_codexPath;
    QString m_claudePath;
    QString m_cursorPath;
};
