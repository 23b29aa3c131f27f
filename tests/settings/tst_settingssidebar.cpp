#include "SettingsSidebarModel.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// "Personal: General, Account | : OpenAI API key" — the groups as the sidebar lists them.
QString describe(const QList<SettingsPageGroup> &groups)
{
    QStringList parts;
    for (const SettingsPageGroup &group : groups) {
        QStringList titles;
        for (SettingsPage page : group.pages)
            titles.append(SettingsPages::title(page));
        parts.append(group.title + QStringLiteral(": ") + titles.join(QStringLiteral(", ")));
    }
    return parts.join(QStringLiteral(" | "));
}

const QString allPages = QStringLiteral(
    "Personal: General, Account, Notifications, Capture & shortcuts, Vorla for iPhone | : OpenAI API key | "
    "Integrations: AI tools, Skill files");

} // namespace

class TestSettingsSidebar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filtersByTitleThenKeywords_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("isAdmin");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << "" << false << allPages;
        QTest::newRow("empty, administrator") << "" << true << allPages + " | Developer: Admin";
        QTest::newRow("spaces only") << "   \t " << false << allPages;
        QTest::newRow("part of a keyword") << "key" << false
                                           << "Personal: Capture & shortcuts | : OpenAI API key";
        QTest::newRow("capitals and spaces") << "  CLAUDE  " << false << "Integrations: AI tools, Skill files";
        QTest::newRow("keyword in two groups") << "email" << false << "Personal: Account, Notifications";
        QTest::newRow("phrase across keywords") << "sign out" << false << "Personal: Account";
        QTest::newRow("title of a later word") << "iphone" << false << "Personal: Vorla for iPhone";
        QTest::newRow("developer hidden") << "debug" << false << "";
        QTest::newRow("admin hidden") << "admin" << false << "";
        QTest::newRow("developer listed") << "debug" << true << "Developer: Admin";
        QTest::newRow("no match") << "zebra" << true << "";
        QTest::newRow("line break is not trimmed") << "key\n" << false << "";
    }

    void filtersByTitleThenKeywords()
    {
        QFETCH(QString, query);
        QFETCH(bool, isAdmin);
        QFETCH(QString, expected);
        QCOMPARE(describe(SettingsSidebarModel::filter(SettingsSidebarModel::groups(isAdmin), query)), expected);
    }

    void listsShownGroupsForTheView()
    {
        SettingsSidebarModel model;
        model.setQuery(QStringLiteral("key"));
        const QVariantList groups = model.shownGroups();
        QCOMPARE(groups.size(), 2);
        const QVariantMap second = groups.at(1).toMap();
        QCOMPARE(second.value("title").toString(), QString());
        QCOMPARE(second.value("pages").toList(),
                 (QVariantList{QVariantMap{{"page", "apiKey"}, {"title", "OpenAI API key"}, {"icon", "key"}}}));

        QSignalSpy shown(&model, &SettingsSidebarModel::shownGroupsChanged);
        model.setIsAdmin(true);
        QCOMPARE(shown.size(), 1);
        model.setQuery(QString());
        QCOMPARE(model.shownGroups().last().toMap().value("title").toString(), QStringLiteral("Developer"));
    }

    // Esc clears any query first, spaces only included, and leaves only once it is empty.
    void escapeClearsThenLeaves_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<bool>>("leaves");
        QTest::newRow("empty") << "" << QList<bool>{true};
        QTest::newRow("spaces only") << "   " << QList<bool>{false, true};
        QTest::newRow("no match") << "zebra" << QList<bool>{false, true};
    }

    void escapeClearsThenLeaves()
    {
        QFETCH(QString, query);
        QFETCH(QList<bool>, leaves);
        SettingsSidebarModel model;
        model.setQuery(query);
        for (bool leave : leaves) {
            QCOMPARE(model.exitCommand(), leave);
            QCOMPARE(model.query(), QString());
        }
    }

    void pagesKeepTheirRawValues()
    {
        for (SettingsPage page : SettingsPages::all())
            QCOMPARE(SettingsPages::fromRawValue(SettingsPages::rawValue(page)), page);
        QCOMPARE(SettingsPages::rawValue(SettingsPage::iPhone), QStringLiteral("iPhone"));
        QCOMPARE(SettingsPages::fromRawValue(QStringLiteral("iphone")), std::nullopt);
        QCOMPARE(SettingsPages::icon(SettingsPage::aiTools), QStringLiteral("vorla-connect-ai"));
    }
};

QTEST_MAIN(TestSettingsSidebar)
#include "tst_settingssidebar.moc"
