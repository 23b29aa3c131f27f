#pragma once

#include <QObject>
#include <qqmlintegration.h>

class UserDefaults;

// The settings' switches stored as user defaults: each is written the moment it changes, and a
// write from elsewhere (the tray icon's menu, another window) shows at once. The settings' view
// model owns one.
class SettingsSwitches : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The settings own their switches")
    Q_PROPERTY(bool openLibraryOnLaunch READ openLibraryOnLaunch WRITE setOpenLibraryOnLaunch NOTIFY changed)
    Q_PROPERTY(bool showMenuBarIcon READ showMenuBarIcon WRITE setShowMenuBarIcon NOTIFY changed)
    Q_PROPERTY(bool defaultSamplesPrivate READ defaultSamplesPrivate WRITE setDefaultSamplesPrivate NOTIFY changed)
    Q_PROPERTY(bool enableSkillExport READ enableSkillExport WRITE setEnableSkillExport NOTIFY changed)
    Q_PROPERTY(bool exportToCodex READ exportToCodex WRITE setExportToCodex NOTIFY changed)
    Q_PROPERTY(bool exportToClaude READ exportToClaude WRITE setExportToClaude NOTIFY changed)
    Q_PROPERTY(bool exportToCursor READ exportToCursor WRITE setExportToCursor NOTIFY changed)
    Q_PROPERTY(bool includeSwipeInsights READ includeSwipeInsights WRITE setIncludeSwipeInsights NOTIFY changed)
    Q_PROPERTY(bool includeAntiPreferences READ includeAntiPreferences WRITE setIncludeAntiPreferences NOTIFY changed)
    Q_PROPERTY(bool includeSampleImages READ includeSampleImages WRITE setIncludeSampleImages NOTIFY changed)
    Q_PROPERTY(bool antiSlopEnabled READ antiSlopEnabled WRITE setAntiSlopEnabled NOTIFY changed)

public:
    enum class StoredDefault {
        openLibraryOnLaunch,
        showMenuBarIcon,
        defaultSamplesPrivate,
        enableSkillExport,
        exportToCodex,
        exportToClaude,
        exportToCursor,
        includeSwipeInsights,
        includeAntiPreferences,
        includeSampleImages,
        antiSlopEnabled,
    };

    explicit SettingsSwitches(UserDefaults *defaults, QObject *parent = nullptr);

    // The key and the value shown while the key is absent, which the readers of these values
    // use too.
    static QString defaultsKey(StoredDefault value);
    static bool defaultValue(StoredDefault value);
    bool stored(StoredDefault value) const;
    // Writes the value, also the default one while the key is absent (so the choice stays
    // whatever the default becomes); the same value again writes nothing.
    void store(StoredDefault value, bool on);

    bool openLibraryOnLaunch() const { return stored(StoredDefault::openLibraryOnLaunch); }
    void setOpenLibraryOnLaunch(bool on) { store(StoredDefault::openLibraryOnLaunch, on); }
    bool showMenuBarIcon() const { return stored(StoredDefault::showMenuBarIcon); }
    void setShowMenuBarIcon(bool on) { store(StoredDefault::showMenuBarIcon, on); }
    bool defaultSamplesPrivate() const { return stored(StoredDefault::defaultSamplesPrivate); }
    void setDefaultSamplesPrivate(bool on) { store(StoredDefault::defaultSamplesPrivate, on); }
    bool enableSkillExport() const { return stored(StoredDefault::enableSkillExport); }
    void setEnableSkillExport(bool on) { store(StoredDefault::enableSkillExport, on); }
    bool exportToCodex() const { return stored(StoredDefault::exportToCodex); }
    void setExportToCodex(bool on) { store(StoredDefault::exportToCodex, on); }
    bool exportToClaude() const { return stored(StoredDefault::exportToClaude); }
    void setExportToClaude(bool on) { store(StoredDefault::exportToClaude, on); }
    bool exportToCursor() const { return stored(StoredDefault::exportToCursor); }
    void setExportToCursor(bool on) { store(StoredDefault::exportToCursor, on); }
    bool includeSwipeInsights() const { return stored(StoredDefault::includeSwipeInsights); }
    void setIncludeSwipeInsights(bool on) { store(StoredDefault::includeSwipeInsights, on); }
    bool includeAntiPreferences() const { return stored(StoredDefault::includeAntiPreferences); }
    void setIncludeAntiPreferences(bool on) { store(StoredDefault::includeAntiPreferences, on); }
    bool includeSampleImages() const { return stored(StoredDefault::includeSampleImages); }
    void setIncludeSampleImages(bool on) { store(StoredDefault::includeSampleImages, on); }
    bool antiSlopEnabled() const { return stored(StoredDefault::antiSlopEnabled); }
    void setAntiSlopEnabled(bool on) { store(StoredDefault::antiSlopEnabled, on); }

Q_SIGNALS:
    void changed();

private:
    UserDefaults *m_defaults;
};
