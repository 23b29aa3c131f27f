#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <qqmlintegration.h>

class CloudSyncService;
class UserDefaults;

// The skill files page: whether each AI coding tool's skill file is in the home folder, and
// the anti-slop guardrails sent to the account when the user changes them. Presence is read
// when the page is built (refreshPresence()), never watched. While the page is shown, every
// change of the stored guardrail value is pushed through cloud sync; showing the page pushes
// nothing.
class SkillFilesModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The settings view model owns the skill files page's state")
    // [{name, maker, symbol, tileColor, path, present}] for Claude Code, Codex and Cursor.
    Q_PROPERTY(QVariantList tools READ tools NOTIFY toolsChanged)
    Q_PROPERTY(bool isShown READ isShown WRITE setShown NOTIFY isShownChanged)

public:
    struct Tool
    {
        const char *name;
        const char *maker;
        const char *symbol;
        const char *tileColor;
        const char *relativePath; // under the home folder
    };

    // Reads `defaults` and looks for the files under `homeFolder`.
    SkillFilesModel(UserDefaults *defaults, QString homeFolder, QObject *parent = nullptr);

    QVariantList tools() const { return m_tools; }
    bool isShown() const { return m_isShown; }
    // The page appears (true) or goes away (false).
    void setShown(bool shown);
    void setCloudSync(CloudSyncService *cloudSync) { m_cloudSync = cloudSync; }

    // Looks for each tool's skill file again; a folder at the path counts as present.
    Q_INVOKABLE void refreshPresence();
    Q_INVOKABLE void retryPreferencePush();

Q_SIGNALS:
    void toolsChanged();
    void isShownChanged();

private:
    void storedValueChanged(const QString &key);

    UserDefaults *m_defaults;
    QString m_homeFolder;
    QPointer<CloudSyncService> m_cloudSync;
    QVariantList m_tools;
    bool m_isShown = false;
    bool m_antiSlop = false; // the stored value last seen while shown
};
