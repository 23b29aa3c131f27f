// The anti-slop skill of SkillsExporter: a standalone skill in the folder "antislop" beside
// each tool's skill folder. Only a file whose front matter names this skill is replaced or
// removed; anything else in its place belongs to the user.
#include "SkillsExporter.h"

#include "SkillsLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr qint64 frontMatterReadLimit = 64 * 1024;

const char *const guardrails[] = {
    "The patterns below are statistically overused in AI-generated design. Do not avoid them at all costs, "
    "but never reach for them as unexamined defaults: every visual choice should be a considered one, and "
    "where the user's vorla profile or saved samples explicitly favour a pattern, follow the user.",
    "",
    "### Color",
    "- Do not default to a blue-500/indigo-600 primary. Over 60% of AI-generated interfaces use that range; "
    "derive primaries from the user's palette or brand instead.",
    "- Avoid blue-to-purple gradient hero backgrounds unless the user's samples favour them.",
    "- Do not default to a gray-50 (#F9FAFB) background; use warm off-whites, tinted neutrals or colours "
    "related to the primary palette.",
    "- Build palettes with depth: at least primary, secondary, accent, background, surface, text, muted and "
    "semantic success/warning/error colours. A 3-4 colour palette reads as unconfigured.",
    "",
    "### Typography",
    "- Do not default to Inter; choose a typeface with intent, or pair Inter with a display typeface.",
    "- Vary font weight across heading levels instead of setting everything in bold (700).",
    "- Use tighter letter-spacing on large display text and looser letter-spacing on small text.",
    "- Set line heights per context: about 1.1-1.2 for headings and 1.5-1.6 for body text.",
    "",
    "### Layout",
    "- Do not use a 3-column equal grid for every section; try asymmetric grids, varied column widths or "
    "single columns.",
    "- Vary section padding instead of repeating one value down the page.",
    "- Left-align body content; keep centring for chosen moments.",
    "- Break rigid alternating image-left/text-right patterns.",
    "",
    "### Animation",
    "- Do not fade up every element on scroll; stillness is a craft signal.",
    "- Do not put the same 300ms ease-in-out on every transition; vary timing by element size and importance.",
    "- Avoid infinite pulse or bounce animations on badges and indicators.",
    "- Avoid typewriter hero headings and counting-number stats.",
    "",
    "### Components",
    "- Do not default to the icon-in-circle + heading + paragraph feature card; consider numbered lists, "
    "definition lists or prose.",
    "- Avoid the badge-pill + large heading + subtitle + two buttons (primary + ghost) hero unless the content "
    "calls for it.",
    "- Avoid three identical testimonial cards with circular avatars.",
    "- Use glassmorphism (backdrop-blur cards) only where layering serves a purpose.",
    "",
    "### Spacing",
    "- Do not force every value onto a strict 4px/8px grid.",
    "- Vary padding by content type.",
    "- Space elements by their semantic relationship rather than with one uniform margin.",
    "",
    "### Craft Signals",
    "When building from scratch, consider adding these details that signal intentional design:",
    "- Custom text selection colours (::selection) in the brand palette.",
    "- Balanced wrapping on headings (text-wrap: balance).",
    "- Focus-visible styles in brand colours.",
    "- Tabular figures (font-variant-numeric: tabular-nums) in data displays.",
    "- prefers-reduced-motion support around all animations.",
    "- Custom underline styling (text-underline-offset, text-decoration-thickness) on links.",
    "",
    "When in doubt, check the user's reference samples: their saved screenshots are the ground truth for what "
    "they consider good design.",
};

void reportAntiSlopFailure(const QString &description)
{
    qCWarning(lcSkills, "Anti-slop skill export failed: %s", qUtf8Printable(description));
}

// True when `path` holds a file that is not the anti-slop skill (one we must not touch).
bool holdsForeignFile(const QString &path)
{
    QFile file(path);
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return false;
    if (!file.open(QIODevice::ReadOnly))
        return true;
    return !SkillsExporter::isAntiSlopSkillDocument(file.read(frontMatterReadLimit));
}

QString notOursMessage(const QString &path)
{
    return path + QLatin1String(" is not the anti-slop skill written by Vorla; it is left unchanged");
}

} // namespace

QString SkillsExporter::antiSlopSkillDocument()
{
    QStringList document{
        QStringLiteral("---"),
        QStringLiteral("name: antislop-design-guardrails"),
        QStringLiteral("description: >"),
        QStringLiteral("  Guardrails that nudge AI tools away from statistically overused design patterns."),
        QStringLiteral("  These are not hard rules. They are reminders to make intentional choices instead of"),
        QStringLiteral("  falling back on AI defaults. If the user's vorla profile or project design system"),
        QStringLiteral("  calls for any of these patterns, respect that over these guardrails."),
        QStringLiteral("metadata:"),
        QStringLiteral("  short-description: Anti-slop design guardrails for AI coding tools"),
        QStringLiteral("---"),
        QString(),
    };
    for (const char *line : guardrails)
        document.append(QString::fromUtf8(line));
    return document.join(u'\n');
}

bool SkillsExporter::isAntiSlopSkillDocument(const QByteArray &text)
{
    const QList<QByteArray> lines = text.split('\n');
    if (lines.isEmpty() || lines.front().trimmed() != "---")
        return false;
    const QByteArray wanted = QByteArray(antiSlopSkillName);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        if (line == "---")
            return false;
        if (!line.startsWith("name:"))
            continue;
        QByteArray value = line.mid(5).trimmed();
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return value == wanted;
    }
    return false;
}

QStringList SkillsExporter::antiSlopFolders(const VorlaExportConfig &config) const
{
    QStringList folders;
    const auto add = [&folders](bool on, const QString &skillFolder) {
        if (on)
            folders.append(QFileInfo(skillFolder).path() + QLatin1String("/antislop"));
    };
    add(config.exportToCodex, m_codexPath);
    add(config.exportToClaude, m_claudePath);
    add(config.exportToCursor, m_cursorPath);
    return folders;
}

void SkillsExporter::writeAntiSlopSkill(const VorlaExportConfig &config) const
{
    const QByteArray document = antiSlopSkillDocument().toUtf8();
    for (const QString &folder : antiSlopFolders(config)) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(documentName);
        if (!QDir().mkpath(folder)) {
            reportAntiSlopFailure(folder + QLatin1String(": the folder could not be created"));
            continue;
        }
        if (holdsForeignFile(path)) {
            reportAntiSlopFailure(notOursMessage(path));
            continue;
        }
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(document) != document.size() || !file.commit())
            reportAntiSlopFailure(path + QLatin1String(": ") + file.errorString());
    }
}

void SkillsExporter::removeAntiSlopSkill(const VorlaExportConfig &config) const
{
    for (const QString &folder : antiSlopFolders(config)) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(documentName);
        if (holdsForeignFile(path)) {
            reportAntiSlopFailure(notOursMessage(path));
            continue;
        }
        QFile::remove(path);
        QDir().rmdir(folder); // only goes when nothing else is in it
    }
}
