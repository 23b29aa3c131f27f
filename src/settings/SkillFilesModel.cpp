#include "SkillFilesModel.h"

#include "CloudSyncService.h"
#include "UserDefaults.h"

#include <QDir>
#include <QFileInfo>

#include <array>

namespace {

const QString antiSlopKey = QStringLiteral("antiSlopEnabled");

// The files the skill export writes for each tool, in the page's order.
constexpr std::array<SkillFilesModel::Tool, 3> skillTools{{
    {"Claude Code", "Anthropic", "terminal.fill", "#d98c59", ".claude/skills/vorla/SKILL.md"},
    {"Codex", "OpenAI", "chevron.left.forwardslash.chevron.right", "#00bf8c", ".agents/skills/vorla/SKILL.md"},
    {"Cursor", "Anysphere", "cursorarrow.click.2", "#598cff", ".cursor/skills/vorla/SKILL.md"},
}};

} // namespace

SkillFilesModel::SkillFilesModel(UserDefaults *defaults, QString homeFolder, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_homeFolder(std::move(homeFolder))
{
    connect(m_defaults, &UserDefaults::valueChanged, this, &SkillFilesModel::storedValueChanged);
}

void SkillFilesModel::setShown(bool shown)
{
    if (shown == m_isShown)
        return;
    m_isShown = shown;
    m_antiSlop = m_defaults->boolValue(antiSlopKey, false);
    if (shown)
        refreshPresence();
    Q_EMIT isShownChanged();
}

void SkillFilesModel::storedValueChanged(const QString &key)
{
    if (!m_isShown || key != antiSlopKey)
        return;
    const bool value = m_defaults->boolValue(antiSlopKey, false);
    if (value == m_antiSlop)
        return;
    m_antiSlop = value;
    if (m_cloudSync)
        m_cloudSync->pushAntiSlopPreference(value);
}

void SkillFilesModel::refreshPresence()
{
    QVariantList tools;
    const QDir home(m_homeFolder);
    for (const Tool &tool : skillTools) {
        const QString path = home.filePath(QLatin1String(tool.relativePath));
        tools.append(QVariantMap{{QStringLiteral("name"), QLatin1String(tool.name)},
                                 {QStringLiteral("maker"), QLatin1String(tool.maker)},
                                 {QStringLiteral("symbol"), QLatin1String(tool.symbol)},
                                 {QStringLiteral("tileColor"), QLatin1String(tool.tileColor)},
                                 {QStringLiteral("path"), path},
                                 {QStringLiteral("present"), QFileInfo::exists(path)}});
    }
    m_tools = tools;
    Q_EMIT toolsChanged();
}

void SkillFilesModel::retryPreferencePush()
{
    if (m_cloudSync)
        m_cloudSync->resumePendingAntiSlopPush();
}
