// The app source field: what typing, Return and the list's choices write into the value, the
// debounced App Store search and its errors, and the look-up of App Store links.
#include "BackendRoundTrip.h"
#include "AppSourceFieldModel.h"
#include "FakeBackend.h"
#include "ManualClock.h"
#include "RecordingUrlOpener.h"
#include "TextTrim.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

Q_DECLARE_METATYPE(ScriptedResponse)

namespace {

const QString searchPath = QStringLiteral("/api/apps/search");

QJsonObject app(int id, const QString &name, const QString &icon = {})
{
    QJsonObject object{{"id", id},
                       {"name", name},
                       {"publisher", name + " Inc."},
                       {"url", QStringLiteral("https://apps.apple.com/app/id%1").arg(id)}};
    if (!icon.isEmpty())
        object.insert("icon", icon);
    return object;
}

ScriptedResponse results(const QJsonArray &apps)
{
    return ScriptedResponse::json(QJsonObject{{"results", apps}});
}

const QJsonArray threeApps{app(1, "Sketch", "https://cdn.example/sketch.png"), app(2, "Sketchbook", "http://cdn.example/b.png"),
                           app(3, "SketchUp")};

// The field on a manual clock, searching the fake server.
struct Fixture
{
    Fixture()
    {
        field.setClock(&clock);
        field.setSource(AppStoreApp::Source{fake.url(), &network, std::chrono::milliseconds(5000)});
    }

    // Lets the debounce run out and waits until `count` searches in all reached the server.
    bool search(int count = 1)
    {
        clock.advance(AppSourceFieldModel::debounceMs);
        return fake.waitForRequests(count);
    }
    bool settle(const std::function<bool()> &done)
    {
        return QTest::qWaitFor(done, 5000);
    }
    QStringList names() const
    {
        QStringList out;
        for (const AppStoreApp &result : field.results())
            out.append(result.name);
        return out;
    }

    ManualClock clock;
    FakeBackend fake;
    QNetworkAccessManager network;
    AppSourceFieldModel field;
};

} // namespace

class TestAppSourceField : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What typing and then Return leave in the value, the message line and the mode.
    void typingAndReturn_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("valueWhileTyping");
        QTest::addColumn<QString>("valueAfterReturn");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("chipTitle");

        const QString help = AppSourceFieldModel::helpMessage();
        const QString complete = QStringLiteral("Use a complete https:// link.");
        QTest::newRow("plain name, trimmed") << " \tLinear\u00a0 " << "Linear" << "Linear" << help << "";
        QTest::newRow("line breaks are no horizontal space") << "Linear\n" << "Linear\n" << "Linear\n" << help << "";
        QTest::newRow("empty box") << "" << "" << "" << help << "";
        QTest::newRow("complete link") << "  https://www.figma.com/design/abc?x=1 " << "before"
                                       << "https://www.figma.com/design/abc?x=1" << help << "figma.com";
        QTest::newRow("complete link, every www. removed") << "https://www.www.example.com" << "before"
                                                           << "https://www.www.example.com" << help << "example.com";
        QTest::newRow("http link") << "http://example.com" << "before" << "before" << complete << "";
        QTest::newRow("capital HTTPS") << "HTTPS://example.com" << "before" << "before" << complete << "";
        QTest::newRow("no scheme") << "WWW.example.com" << "before" << "before" << complete << "";
        QTest::newRow("user and password") << "https://ann:secret@example.com" << "before" << "before" << complete << "";
        QTest::newRow("no host") << "https:///path" << "before" << "before" << complete << "";
        QTest::newRow("scheme only") << "https:" << "before" << "before" << complete << "";
    }
    void typingAndReturn()
    {
        QFETCH(QString, typed);
        QFETCH(QString, valueWhileTyping);
        QFETCH(QString, valueAfterReturn);
        QFETCH(QString, message);
        QFETCH(QString, chipTitle);

        Fixture f;
        f.field.setValue(QStringLiteral("before"));
        f.field.setQuery(QStringLiteral("x"));
        f.field.setValue(QStringLiteral("before"));
        f.field.setIsFocused(true);
        f.field.setQuery(typed);
        QCOMPARE(f.field.value(), valueWhileTyping);
        f.field.submit();
        QCOMPARE(f.field.value(), valueAfterReturn);
        QCOMPARE(f.field.message(), message);
        QCOMPARE(f.field.isChipMode(), !chipTitle.isEmpty());
        QCOMPARE(f.field.chipTitle(), chipTitle);
        if (!chipTitle.isEmpty()) {
            QCOMPARE(f.field.chipSubtitle(), valueAfterReturn);
            QCOMPARE(f.field.chipTooltip(), "Open " + valueAfterReturn);
            QVERIFY(!f.field.isFocused());
        }
        // Link-like texts never reach the search.
        f.clock.advance(1000);
        const bool searchable = message == AppSourceFieldModel::helpMessage() && chipTitle.isEmpty()
                                && TextTrim::spacesAndTabs(typed).size() >= 2;
        if (searchable) {
            QVERIFY(f.fake.waitForRequests(1));
        } else {
            QVERIFY(BackendRoundTrip::roundTrip(&f.network, f.fake.url()));
            QVERIFY(f.fake.requests().isEmpty());
        }
    }

    void dropdownTexts()
    {
        Fixture f;
        f.field.setIsFocused(true);
        QVERIFY(!f.field.showsDropdown());

        f.field.setQuery(QStringLiteral("S"));
        QVERIFY(f.field.showsDropdown());
        QCOMPARE(f.field.statusText(), QStringLiteral("Search iOS apps, or paste an App Store, Google Play, or website link."));
        QCOMPARE(f.field.useWithoutLinkTitle(), QStringLiteral("Use “S” without a link"));
        QVERIFY(f.field.showsUseWithoutLink());

        f.field.setQuery(QStringLiteral("https://example.com/a b"));
        QVERIFY(!f.field.showsLinkRow()); // a space makes no complete link
        QCOMPARE(f.field.statusText(), QStringLiteral("Use a complete https:// link."));
        QVERIFY(!f.field.showsUseWithoutLink());

        f.field.setQuery(QStringLiteral("https://play.google.com/store/apps/details?id=com.x"));
        QVERIFY(f.field.showsLinkRow());
        QCOMPARE(f.field.linkRowTitle(), QStringLiteral("Link play.google.com"));
        QCOMPARE(f.field.linkRowSubtitle(), QStringLiteral("https://play.google.com/store/apps/details?id=com.x"));
        f.field.commitLink();
        QCOMPARE(f.field.value(), QStringLiteral("https://play.google.com/store/apps/details?id=com.x"));
        QVERIFY(!f.field.showsDropdown());

        // Escape closes the list until the text changes.
        f.field.setIsFocused(true);
        f.field.setQuery(QStringLiteral("Fig"));
        f.field.dismissList();
        QVERIFY(!f.field.showsDropdown());
        f.field.setQuery(QStringLiteral("Figm"));
        QVERIFY(f.field.showsDropdown());
    }

    void debouncesTyping()
    {
        Fixture f;
        f.fake.on("GET", searchPath, results(threeApps));
        for (const char *typed : {"S", "Sk", "Sketch"}) {
            f.field.setQuery(QString::fromLatin1(typed));
            f.clock.advance(200);
        }
        QVERIFY(f.search());
        QTRY_COMPARE(f.names(), QStringList({"Sketch", "Sketchbook", "SketchUp"}));
        QCOMPARE(f.fake.requests().size(), 1);
        const RecordedRequest &request = f.fake.requests().first();
        QCOMPARE(request.method, QStringLiteral("GET"));
        QCOMPARE(request.path, searchPath);
        QCOMPARE(request.rawQuery, QStringLiteral("q=Sketch"));
        QVERIFY(!request.hasHeader("Authorization"));
        QVERIFY(!request.hasHeader("apikey"));
        QVERIFY(!f.field.isSearching());
        QCOMPARE(f.field.statusText(), QStringLiteral("App Store · US"));

        // One character empties the list without asking.
        f.field.setQuery(QStringLiteral("S"));
        QVERIFY(f.field.results().isEmpty());
        f.clock.advance(1000);
        QVERIFY(BackendRoundTrip::roundTrip(&f.network, f.fake.url()));
        QCOMPARE(f.fake.requests().size(), 1);
    }

    void sendsTheTextAsOneQueryValue()
    {
        Fixture f;
        f.fake.on("GET", searchPath, results({}));
        f.field.setQuery(QStringLiteral(" a+b&c=d #é%20 "));
        QVERIFY(f.search());
        const RecordedRequest &request = f.fake.requests().first();
        QCOMPARE(request.queryItems(), (QList<QPair<QString, QString>>{{"q", "a+b&c=d #é%20"}}));
        QCOMPARE(request.rawQuery, QStringLiteral("q=a%2Bb%26c%3Dd%20%23%C3%A9%2520"));
    }

    void dropsTheAnswerOfAnOlderQuery()
    {
        Fixture f;
        // The first search hangs; the second is answered at once.
        f.fake.setHandler([](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
            if (r.query.queryItemValue("q") == QStringLiteral("Sketch"))
                return std::nullopt;
            return results({app(9, "Figma")});
        });
        f.field.setQuery(QStringLiteral("Sketch"));
        QVERIFY(f.search(1));
        QTRY_VERIFY(f.field.isSearching());
        QTRY_COMPARE(f.network.findChildren<QNetworkReply *>().size(), 1);

        f.field.setQuery(QStringLiteral("Figma"));
        QVERIFY(!f.field.isSearching());
        // The older request is given up at once, before the newer one leaves.
        QTRY_COMPARE(f.network.findChildren<QNetworkReply *>().size(), 0);
        QVERIFY(f.search(2));
        QTRY_COMPARE(f.names(), QStringList({"Figma"}));
        QVERIFY(!f.field.isSearching());
    }

    void showsFailuresAndKeepsEarlierRows_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<QString>("message");

        const QString unavailable = QStringLiteral("Search unavailable. Paste a link instead.");
        QTest::newRow("refused with a text") << ScriptedResponse::json(QJsonObject{{"error", "Too many searches"}}, 429)
                                             << "Too many searches";
        QTest::newRow("refused without one") << ScriptedResponse::json(QJsonObject{}, 502) << unavailable;
        QTest::newRow("refused with no JSON") << ScriptedResponse::empty(500) << unavailable;
        QTest::newRow("an app without its url")
            << results({QJsonObject{{"id", 4}, {"name", "X"}, {"publisher", "Y"}}})
            << "The data couldn’t be read because it isn’t in the correct format.";
        QTest::newRow("no JSON") << ScriptedResponse::empty(200)
                                 << "The data couldn’t be read because it isn’t in the correct format.";
        QTest::newRow("no answer") << ScriptedResponse::dropped() << "Could not connect to the server.";
    }
    void showsFailuresAndKeepsEarlierRows()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(QString, message);

        Fixture f;
        f.fake.enqueue("GET", searchPath, results(threeApps));
        f.fake.enqueue("GET", searchPath, answer);
        f.fake.enqueue("GET", searchPath, answer); // Qt sends a GET once more when its connection broke
        f.field.setQuery(QStringLiteral("Sketch"));
        QVERIFY(f.search(1));
        QTRY_COMPARE(f.field.results().size(), 3);
        f.field.setQuery(QStringLiteral("Sketchy"));
        QVERIFY(f.search(2));
        QTRY_COMPARE(f.field.error(), std::optional<QString>(message));
        QVERIFY(f.field.isErrorMessage());
        QCOMPARE(f.field.query(), QStringLiteral("Sketchy"));
        QCOMPARE(f.field.value(), QStringLiteral("Sketchy"));
        QCOMPARE(f.field.results().size(), 3);
        QVERIFY(!f.field.isSearching());

        // The next change of the text clears the message.
        f.field.setQuery(QStringLiteral("Sketch"));
        QVERIFY(!f.field.error());
    }

    void arrowKeysAndReturnChooseAnApp()
    {
        Fixture f;
        f.fake.on("GET", searchPath, results(threeApps));
        f.field.setIsFocused(true);

        // Without results the highlight stays off and Return commits the text.
        f.field.setQuery(QStringLiteral("Ske"));
        f.field.moveHighlightDown();
        QCOMPARE(f.field.active(), -1);

        QVERIFY(f.search());
        QTRY_COMPARE(f.field.results().size(), 3);
        for (int i = 0; i < 4; ++i)
            f.field.moveHighlightDown();
        QCOMPARE(f.field.active(), 2);
        for (int i = 0; i < 4; ++i)
            f.field.moveHighlightUp();
        QCOMPARE(f.field.active(), -1);
        f.field.moveHighlightDown();
        f.field.moveHighlightDown();
        QCOMPARE(f.field.active(), 1);

        f.field.submit();
        QCOMPARE(f.field.value(), QStringLiteral("https://apps.apple.com/app/id2"));
        QVERIFY(f.field.isChipMode());
        QCOMPARE(f.field.chipTitle(), QStringLiteral("Sketchbook"));
        QCOMPARE(f.field.chipSubtitle(), QStringLiteral("Sketchbook Inc."));
        // Its icon is not https: the chip shows the link symbol.
        QCOMPARE(f.field.chipIconURL(), QUrl());
        QVERIFY(!f.field.isFocused());
        // Chosen: no look-up of its own link.
        QVERIFY(BackendRoundTrip::roundTrip(&f.network, f.fake.url()));
        QCOMPARE(f.fake.requests().size(), 1);

        // Only https icons are shown.
        QCOMPARE(f.field.resultsForView().at(0).toMap().value("iconURL").toUrl(), QUrl("https://cdn.example/sketch.png"));
        QCOMPARE(f.field.resultsForView().at(1).toMap().value("iconURL").toUrl(), QUrl());

        // Another value drops the selection; remove empties the field.
        f.field.setValue(QStringLiteral("https://example.com"));
        QVERIFY(!f.field.hasSelected());
        QCOMPARE(f.field.chipTitle(), QStringLiteral("example.com"));
        f.field.remove();
        QCOMPARE(f.field.value(), QString());
        QCOMPARE(f.field.query(), QString());
        QVERIFY(!f.field.isChipMode());
    }

    void looksUpAppStoreLinks_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("sentID");

        QTest::newRow("short app address") << "https://apps.apple.com/app/id1453344" << "1453344";
        QTest::newRow("with a name after the id") << "https://apps.apple.com/app/id77/whatever" << "77";
        QTest::newRow("country segment") << "https://apps.apple.com/us/app/sketch/id1453344" << "";
        QTest::newRow("another host") << "https://example.com/app/id12" << "";
    }
    void looksUpAppStoreLinks()
    {
        QFETCH(QString, value);
        QFETCH(QString, sentID);

        Fixture f;
        f.fake.on("GET", searchPath, results({app(5, "Things", "https://cdn.example/things.png")}));
        f.field.setValue(value);
        QCOMPARE(f.field.chipTitle(), QUrl(value).host().replace("www.", ""));
        if (sentID.isEmpty()) {
            QVERIFY(BackendRoundTrip::roundTrip(&f.network, f.fake.url()));
            QVERIFY(f.fake.requests().isEmpty());
            return;
        }
        QTRY_VERIFY(f.field.hasSelected());
        QCOMPARE(f.fake.requests().size(), 1);
        QCOMPARE(f.fake.requests().first().rawQuery, "id=" + sentID);
        QCOMPARE(f.field.chipTitle(), QStringLiteral("Things"));
        QCOMPARE(f.field.chipSubtitle(), QStringLiteral("Things Inc."));
        QCOMPARE(f.field.chipIconURL(), QUrl("https://cdn.example/things.png"));
        QCOMPARE(f.field.value(), value);
    }

    void appliesOnlyTheLookupOfTheCurrentValue()
    {
        Fixture f;
        f.fake.setHandler([](const RecordedRequest &) { return std::nullopt; });
        f.field.setValue(QStringLiteral("https://apps.apple.com/app/id1"));
        QVERIFY(f.fake.waitForRequests(1));
        f.field.setValue(QStringLiteral("https://apps.apple.com/app/id2"));
        QVERIFY(f.fake.waitForRequests(2));
        f.fake.answerHeld(results({app(1, "Old")}));
        QVERIFY(BackendRoundTrip::roundTrip(&f.network, f.fake.url()));
        QVERIFY(!f.field.hasSelected());
        f.fake.answerHeld(results({app(2, "New")}));
        QTRY_COMPARE(f.field.chipTitle(), QStringLiteral("New"));

        // Not found, or a failure: the bare link stays.
        f.fake.setHandler({});
        f.fake.on("GET", searchPath, results({}));
        f.field.setValue(QStringLiteral("https://apps.apple.com/app/id3"));
        QVERIFY(f.fake.waitForRequests(3));
        QVERIFY(BackendRoundTrip::roundTrip(&f.network, f.fake.url()));
        QVERIFY(!f.field.hasSelected());
        QCOMPARE(f.field.chipTitle(), QStringLiteral("apps.apple.com"));
    }

    void opensTheChipsLinkInTheBrowser()
    {
        Fixture f;
        RecordingUrlOpener opener;
        f.field.setValue(QStringLiteral("https://www.example.com/x"));
        f.field.openChipLink();
        QCOMPARE(opener.opened(), QList<QUrl>({QUrl("https://www.example.com/x")}));
    }
};

QTEST_GUILESS_MAIN(TestAppSourceField)
#include "tst_appsourcefield.moc"
