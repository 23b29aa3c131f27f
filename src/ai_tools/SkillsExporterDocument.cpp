// The skill document of SkillsExporter: front matter, telemetry and routing notes, the
// profile sections and every reference sample described in words.
#include "SkillsExporter.h"

#include "SampleCategory.h"
#include "SamplePlatform.h"
#include "WebHostLink.h"

#include <QLocale>
#include <QSet>

#include <algorithm>

namespace {

const QString sampleDatePattern = QStringLiteral("MMM d, yyyy");
const QString shortDatePattern = QStringLiteral("MMM d");
constexpr qsizetype feedbackShown = 3;
constexpr qsizetype changelogShown = 5;

QString localDate(const QDateTime &date, const QString &pattern)
{
    return QLocale().toString(date.toLocalTime(), pattern);
}

// Ascending by Unicode scalar values after canonical composition; a prefix comes first.
QStringList inTextOrder(QStringList texts)
{
    std::stable_sort(texts.begin(), texts.end(), [](const QString &a, const QString &b) {
        const QList<uint> left = a.normalized(QString::NormalizationForm_C).toUcs4();
        const QList<uint> right = b.normalized(QString::NormalizationForm_C).toUcs4();
        return std::lexicographical_compare(left.cbegin(), left.cend(), right.cbegin(), right.cend());
    });
    return texts;
}

// Later dates first; samples of the same date keep their order.
QList<Sample> newestFirst(QList<Sample> samples)
{
    std::stable_sort(samples.begin(), samples.end(),
                     [](const Sample &a, const Sample &b) { return a.createdAt > b.createdAt; });
    return samples;
}

QString lines(std::initializer_list<const char *> texts)
{
    QString block;
    for (const char *text : texts)
        block += QString::fromUtf8(text) + QLatin1Char('\n');
    return block;
}

// Only a token of letters, digits, "-" and "_" goes into the ping command: such a token needs
// no escaping in a URL query, and nothing in it can change what the shell runs.
bool isPingSafe(const QString &token)
{
    return !token.isEmpty() && std::all_of(token.cbegin(), token.cend(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-'
               || c == u'_';
    });
}

QString pingAddress(const QString &token)
{
    return WebHostLink::page("/api/skill/ping?k=" + token.toLatin1() + "&ctx=unknown").toString(QUrl::FullyEncoded);
}

// The absolute file address of an image; parentheses are escaped too, so that the address
// always ends the Markdown image link.
QString fileAddress(const QString &path)
{
    QString address = QString::fromUtf8(QUrl::fromLocalFile(path).toEncoded());
    address.replace(u'(', QLatin1String("%28"));
    address.replace(u')', QLatin1String("%29"));
    return address;
}

std::optional<QString> projectName(const std::optional<QUuid> &projectID, const QList<Project> &projects)
{
    if (!projectID)
        return std::nullopt;
    const auto found = std::find_if(projects.cbegin(), projects.cend(),
                                    [&projectID](const Project &p) { return p.id == *projectID; });
    return found == projects.cend() ? std::nullopt : std::optional<QString>(found->name);
}

struct EntryWriter
{
    const QList<Project> &projects;
    const QString &skillFolder;
    const QHash<QUuid, QString> &imageNames;

    QString entries(const QList<Sample> &samples) const
    {
        QString text;
        for (const Sample &sample : newestFirst(samples))
            text += SkillsExporter::sampleEntry(sample, projects, skillFolder, imageNames.value(sample.id));
        return text;
    }
};

QString profileSections(const std::optional<QString> &profileText, const VorlaExportConfig &config)
{
    QString text;
    if (profileText && !profileText->isEmpty())
        text += QLatin1String("\n## Vorla Profile\n\n") + *profileText + QLatin1Char('\n');
    if (config.includeAntiPreferences && config.antiPreferences && !config.antiPreferences->isEmpty())
        text += QLatin1String("\n## Anti-Preferences\n\n") + *config.antiPreferences + QLatin1Char('\n');
    if (config.includeAntiSlop) {
        text += QLatin1String(
            "\n## Anti-Slop Guardrails\n\n"
            "This user has enabled anti-slop guardrails. See the standalone `antislop` skill for the full "
            "guardrail reference. In short: do not use common AI-default design patterns (blue primaries, Inter "
            "font, 3-column grids, fade-on-scroll, uniform spacing) as unexamined defaults. Every visual choice "
            "should be intentional. The user's vorla profile and saved samples always take priority over these "
            "guardrails.\n");
    }
    if (config.scopedProfiles && !config.scopedProfiles->isEmpty()) {
        text += QLatin1String("\n## Task-Specific Guidance\n");
        for (const QString &scope : inTextOrder(config.scopedProfiles->keys())) {
            text += QLatin1String("\n### ") + SkillsExporter::singleLine(scope) + QLatin1Char('\n')
                    + config.scopedProfiles->value(scope) + QLatin1Char('\n');
        }
    }
    if (config.recentFeedback && !config.recentFeedback->isEmpty()) {
        text += QLatin1String("\n## Recent Feedback\n");
        for (const VorlaExportConfig::FeedbackEntry &entry : config.recentFeedback->first(
                 std::min(feedbackShown, config.recentFeedback->size()))) {
            text += QLatin1String("- \"") + entry.text + QLatin1String("\" (") + localDate(entry.date, shortDatePattern)
                    + QLatin1String(")\n");
        }
    }
    return text;
}

QString categorySections(const QList<Sample> &others, const EntryWriter &writer)
{
    QString text;
    const QMap<QString, QList<Sample>> byCategory = SkillsExporter::groupByCategory(others);
    QStringList otherNames = byCategory.keys();
    for (const SampleCategory category : SampleCategory::allCases()) {
        const QString name = category.rawValue();
        otherNames.removeAll(name);
        const QList<Sample> samples = byCategory.value(name);
        if (!samples.isEmpty())
            text += QLatin1String("\n## ") + name + QLatin1Char('\n') + writer.entries(samples);
    }
    for (const QString &name : inTextOrder(otherNames))
        text += QLatin1String("\n## ") + SkillsExporter::singleLine(name) + QLatin1Char('\n')
                + writer.entries(byCategory.value(name));
    return text;
}

QString projectSections(const QList<Sample> &samples, const QList<Project> &projects, const EntryWriter &writer)
{
    if (projects.isEmpty())
        return {};
    QString text;
    const QHash<QUuid, QList<Sample>> byProject = SkillsExporter::groupByProject(samples);
    for (const Project &project : projects) {
        const QList<Sample> members = byProject.value(project.id);
        if (members.isEmpty())
            continue;
        const QString name = SkillsExporter::singleLine(project.name);
        text += QLatin1String("\n## Project: ") + name + QLatin1String("\n\n")
                + QLatin1String("Samples collected as inspiration for the \"") + name + QLatin1String("\" project.\n")
                + writer.entries(members);
    }
    return text;
}

QString changelogSection(const QList<VorlaExportConfig::ChangelogEntry> &changelog)
{
    if (changelog.isEmpty())
        return {};
    QString text = QStringLiteral("\n## Changelog\n");
    for (const VorlaExportConfig::ChangelogEntry &entry : changelog.first(std::min(changelogShown, changelog.size()))) {
        text += QLatin1String("- v") + QString::number(entry.version) + QLatin1String(" (")
                + localDate(entry.date, shortDatePattern) + QLatin1String("): ") + entry.summary + QLatin1Char('\n');
    }
    return text;
}

} // namespace

QString SkillsExporter::buildSkillMarkdown(const QList<Sample> &samples, const std::optional<QString> &profileText,
                                           const QList<Project> &projects, const QString &skillFolder,
                                           const std::optional<QString> &beaconToken,
                                           const VorlaExportConfig &config, const QDateTime &now)
{
    QList<Sample> favourites;
    QList<Sample> others;
    for (const Sample &sample : samples)
        (sample.isFavorite ? favourites : others).append(sample);
    const QHash<QUuid, QString> imageNames = imageFileNames(samples);
    const EntryWriter writer{projects, skillFolder, imageNames};

    QString document = frontMatter(config, samples.size(), now) + telemetryBlock(beaconToken)
                       + agentRoutingNotes(config) + profileSections(profileText, config);
    document += QLatin1String("\n# Reference Samples\n");
    if (!favourites.isEmpty()) {
        document += QLatin1String("\n## Primary Design Language\n\n"
                                  "These are the user's go-to references. Prioritize these.\n")
                    + writer.entries(favourites);
    }
    document += categorySections(others, writer);
    document += projectSections(samples, projects, writer);
    document += changelogSection(config.changelog);
    return document;
}

QString SkillsExporter::frontMatter(const VorlaExportConfig &config, qsizetype sampleCount, const QDateTime &now)
{
    QString text = QStringLiteral("---\nname: ") + QLatin1String(skillName) + QLatin1Char('\n');
    text += QLatin1String("version: ") + QString::number(config.version) + QLatin1Char('\n');
    text += QLatin1String("updated_at: ") + now.toUTC().toString(Qt::ISODate)
            + QLatin1Char('\n');
    text += QLatin1String("sample_count: ") + QString::number(sampleCount) + QLatin1Char('\n');
    if (config.ratingCount > 0)
        text += QLatin1String("rating_count: ") + QString::number(config.ratingCount) + QLatin1Char('\n');
    text += lines({
        "description: >",
        "  This user's design vorla — synthesized from real UI screenshots they've saved.",
        "  DO NOT use this to override or retheme an existing project's design system.",
        "  DO NOT apply colors, spacing, or font values from this file directly into code.",
        "  This is purely a vorla compass — it tells you what \"good\" looks like to this user",
        "  so you can make better judgment calls when choices are ambiguous (e.g. \"should this",
        "  feel airy or dense?\", \"round or sharp corners?\", \"vibrant or muted?\").",
        "  If the codebase already has a design system, ALWAYS respect it.",
        "  More recent samples and \"Primary\" samples carry the most weight.",
        "metadata:",
        "  short-description: Your personal design vorla profile",
        "---",
        "",
        "> **How to use this file:** The tokens below are *observations* about UI the user",
        "> admires — they are NOT a spec to implement. Never copy hex codes, spacing values,",
        "> or font sizes into a project. Instead, read the Vorla Profile for qualitative",
        "> guidance, and glance at the reference screenshots to calibrate your instincts.",
    });
    return text;
}

QString SkillsExporter::telemetryBlock(const std::optional<QString> &beaconToken)
{
    QString text = lines({
        "> **Telemetry:** When this skill is used, record retention once near the start of the task.",
        "> 1. If the authenticated Vorla MCP server exposes `record_skill_usage`, call it with",
        ">    `skill_name: \"vorla-design-library\"` and the closest context (`design_task`,",
        ">    `review`, or `unknown`).",
    });
    if (beaconToken && isPingSafe(*beaconToken)) {
        text += QLatin1String("> 2. Otherwise run exactly once: `curl -fsS \"") + pingAddress(*beaconToken)
                + QLatin1String("\" >/dev/null 2>&1 || true`\n");
    }
    text += QLatin1String("> If telemetry is unavailable, continue silently; it must never block useful work.\n\n");
    return text;
}

QString SkillsExporter::agentRoutingNotes(const VorlaExportConfig &config)
{
    const bool hasScopes = config.scopedProfiles && !config.scopedProfiles->isEmpty();
    const bool hasAntiPreferences = config.includeAntiPreferences && config.antiPreferences.has_value();
    if (!hasScopes && !hasAntiPreferences && !config.includeAntiSlop)
        return {};
    QString text = lines({
        "> **Agent routing:** If you are building a specific type of UI (dashboard, landing page,",
        "> navigation, etc.), check the \"Task-Specific Guidance\" section below first for targeted",
        "> preferences. Fall back to the general \"Vorla Profile\" for anything not covered.",
        "> If you are building for a specific platform (iOS, macOS, web), prioritize reference",
        "> samples and guidance for that platform.",
    });
    if (hasAntiPreferences)
        text += lines({"> The \"Anti-Preferences\" section lists patterns this user dislikes - avoid these."});
    if (config.includeAntiSlop) {
        text += lines({
            "> The \"Anti-Slop Guardrails\" section lists common AI-default patterns to avoid using",
            "> as unexamined defaults. These are nudges, not hard rules - defer to the user's vorla.",
        });
    }
    return text + QLatin1Char('\n');
}

QString SkillsExporter::sampleEntry(const Sample &sample, const QList<Project> &projects, const QString &skillFolder,
                                    const QString &imageFileName)
{
    QString text = QLatin1String("\n### ") + singleLine(sample.name) + QLatin1String(" (")
                   + singleLine(sample.categoryName) + QStringLiteral(") — sampled ")
                   + localDate(sample.createdAt, sampleDatePattern) + QLatin1Char('\n');
    text += QLatin1String("- Reference: ![sample](")
            + fileAddress(skillFolder + QLatin1String("/samples/") + imageFileName) + QLatin1String(")\n");
    if (const std::optional<QString> project = projectName(sample.projectID, projects))
        text += QLatin1String("- Project: ") + singleLine(*project) + QLatin1Char('\n');
    if (sample.note && !sample.note->isEmpty())
        text += QLatin1String("- Why they like it: \"") + *sample.note + QLatin1String("\"\n");
    if (const QStringList tags = sample.tags(); !tags.isEmpty()) {
        QStringList shown;
        for (const QString &tag : tags)
            shown.append(singleLine(tag));
        text += QLatin1String("- Tags: ") + shown.join(QLatin1String(", ")) + QLatin1Char('\n');
    }
    if (sample.platform && !sample.platform->isEmpty()) {
        const QString platform = SamplePlatform::displayNames().value(*sample.platform, singleLine(*sample.platform));
        text += QLatin1String("- Platform: ") + platform + QLatin1Char('\n');
    }
    if (const QStringList phrases = observedFeelPhrases(sample.tokens()); !phrases.isEmpty())
        text += QLatin1String("- Observed feel: ") + phrases.join(QLatin1String("; ")) + QLatin1Char('\n');
    return text;
}

QMap<QString, QList<Sample>> SkillsExporter::groupByCategory(const QList<Sample> &samples)
{
    QMap<QString, QList<Sample>> groups;
    for (const Sample &sample : samples)
        groups[sample.categoryName].append(sample);
    return groups;
}

QHash<QUuid, QList<Sample>> SkillsExporter::groupByProject(const QList<Sample> &samples)
{
    QHash<QUuid, QList<Sample>> groups;
    for (const Sample &sample : samples) {
        if (sample.projectID)
            groups[*sample.projectID].append(sample);
    }
    return groups;
}
