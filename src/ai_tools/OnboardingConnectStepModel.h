#pragma once

#include "MCPClientGuide.h"
#include "MCPInstaller.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <qqmlintegration.h>

#include <functional>

class Clock;

// The state and rules of the onboarding step that connects an AI client: the picker of
// guides, the selected guide's card (title, action, install state, steps split into
// snippets), copying with its two-second feedback, one-click installs and the step's
// analytics. In preview mode nothing is recorded, installed or probed; every one-click
// install is offered and reports success after half a second.
class OnboardingConnectStepModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isPreview READ isPreview WRITE setIsPreview NOTIFY changed)
    Q_PROPERTY(QString collectionName READ collectionName WRITE setCollectionName NOTIFY changed)
    Q_PROPERTY(QString selectedID READ selectedID NOTIFY changed)
    Q_PROPERTY(QString copied READ copied NOTIFY changed)
    Q_PROPERTY(QString installing READ installing NOTIFY changed)
    Q_PROPERTY(bool hasClaudeCode READ hasClaudeCode NOTIFY changed)
    Q_PROPERTY(QVariantList primaryGuides READ primaryGuides CONSTANT)
    Q_PROPERTY(QVariantList moreGuides READ moreGuides CONSTANT)
    Q_PROPERTY(QVariantMap moreTile READ moreTile NOTIFY changed)
    Q_PROPERTY(QStringList examplePrompts READ examplePrompts NOTIFY changed)
    Q_PROPERTY(QVariantMap card READ card NOTIFY changed)

public:
    // What the card's action area offers (the map's "kind"): a one-click install, the
    // client's own settings, the client's install link, or a copy button.
    enum class ActionKind { Install, OpenSettings, Deeplink, Copy };
    Q_ENUM(ActionKind)
    // Where a one-click install stands (the install area's "state"): not run yet, failed,
    // added now, or found there already.
    enum class InstallState { None, Failed, Added, AlreadyAdded };
    Q_ENUM(InstallState)

    // What the step reaches outside itself; tests replace it.
    struct Environment
    {
        Clock *clock = nullptr;
        MCPInstaller::Environment installer;
        // Opens an application's own link (Cursor's install link), which the shared link opener
        // refuses as it takes web and mail links only.
        std::function<void(const QUrl &)> openAppLink;
    };

    static constexpr auto analyticsSource = "macos_collect_onboarding";
    static const QUrl claudeConnectorsURL;
    static const QUrl chatGPTSettingsURL;

    static Environment defaultEnvironment();

    explicit OnboardingConnectStepModel(QObject *parent = nullptr);
    explicit OnboardingConnectStepModel(Environment environment, QObject *parent = nullptr);

    bool isPreview() const { return m_isPreview; }
    void setIsPreview(bool preview);
    QString collectionName() const { return m_collectionName; }
    void setCollectionName(const QString &name);
    QString selectedID() const { return m_selectedID; }
    QString copied() const { return m_copied; }
    QString installing() const { return m_installing; }
    bool hasClaudeCode() const { return m_hasClaudeCode; }
    const QHash<QString, MCPInstaller::Outcome> &outcomes() const { return m_outcomes; }

    QVariantList primaryGuides() const;
    QVariantList moreGuides() const;
    QVariantMap moreTile() const;
    QStringList examplePrompts() const;
    QVariantMap card() const;

    bool supportsOneClickInstall(const MCPClientGuide &guide) const;

    // One step's instruction and its copyable snippets ({text, monospaced}).
    static QVariantMap stepRow(const QString &step, const QString &serverURL);

    // The step came on screen: records the view and, live, looks for Claude Code.
    Q_INVOKABLE void stepShown();
    // A picker tile: selects its guide, or deselects it when it is selected.
    Q_INVOKABLE void toggle(const QString &id);
    // An item of the more menu: selects its guide.
    Q_INVOKABLE void choose(const QString &id);
    Q_INVOKABLE void copy(const QString &text, const QString &client);
    Q_INVOKABLE void install(const QString &id);
    Q_INVOKABLE void openSettings(const QString &id);
    Q_INVOKABLE void openDeeplink(const QString &id);
    Q_INVOKABLE void openCodex();

    QCoro::Task<> runInstall(QString id);

Q_SIGNALS:
    void changed();

private:
    struct CodexState
    {
        bool folderExists = false;
        bool added = false;
    };

    void select(const QString &id);
    void record(const QString &action, const QString &client);
    QCoro::Task<> probeClaudeCode();
    QCoro::Task<> refreshCodexState();
    QCoro::Task<> clearCopiedLater(QString text);
    QCoro::Task<MCPInstaller::Outcome> liveInstall(QString id);
    std::optional<MCPInstaller::Outcome> shownOutcome(const MCPClientGuide &guide) const;
    QVariantMap actionArea(const MCPClientGuide &guide) const;
    QVariantMap ownInstallAction(const MCPClientGuide &guide) const;
    QVariantMap installArea(const MCPClientGuide &guide) const;

    Environment m_environment;
    bool m_isPreview = false;
    QString m_collectionName;
    QString m_selectedID;
    QString m_copied;
    QString m_installing;
    QHash<QString, MCPInstaller::Outcome> m_outcomes;
    bool m_hasClaudeCode = false;
    CodexState m_codex;
};
