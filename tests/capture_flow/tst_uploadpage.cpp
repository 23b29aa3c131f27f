// The upload page's ways in: drops, pastes and chosen files turned into one upload flow each,
// with its import-source tag, or into the page's alert with the sentence for what went wrong.
#include "PendingWork.h"
#include "AccountFixture.h"
#include "AlertPresenter.h"
#include "Analytics.h"
#include "CaptureAccess.h"
#include "CaptureFlowFixture.h"
#include "ImageFileChooser.h"
#include "RecordingAnalyticsClient.h"
#include "UploadPage.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

using namespace CaptureFlowTest;
using State = CaptureManager::CaptureState;

namespace {

QByteArray encoded(const QColor &colour, const char *format = "PNG")
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture(colour, {40, 30}).save(&buffer, format);
    return bytes;
}

// What a drop or a paste carries, built by the test's rows.
struct Carrying
{
    QString imageFormat;
    QColor imageColour;
    QByteArray rawImageData; // instead of an encoded picture
    QStringList urls;        // "file:<name>" is a file in the fixture's folder
    QString text;
    bool inProcessImage = false;
};

// A ready account's capture manager at idle, the page on it, and a folder of files to drop.
struct Fixture : ManagerFixture
{
    Fixture()
        : account(true)
        , analytics(std::make_shared<RecordingAnalyticsClient>())
    {
        capture->setAuthManager(account.startReady());
        page.setCaptureManager(capture.get());
        Analytics::setClient(analytics);
        write(QStringLiteral("green.png"), encoded(Qt::green));
        write(QStringLiteral("notes.txt"), "not an image");
        QDir(dir.path()).mkdir(QStringLiteral("folder"));
    }
    ~Fixture() { Analytics::setClient(nullptr); }

    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QUrl url(const QString &text) const
    {
        return text.startsWith(QLatin1String("file:")) ? QUrl::fromLocalFile(dir.filePath(text.mid(5))) : QUrl(text);
    }
    QMimeData *mimeData(const Carrying &carrying) const
    {
        auto *data = new QMimeData;
        if (!carrying.imageFormat.isEmpty()) {
            data->setData(carrying.imageFormat, carrying.rawImageData.isEmpty()
                                                    ? encoded(carrying.imageColour,
                                                              carrying.imageFormat == "image/jpeg" ? "JPEG" : "PNG")
                                                    : carrying.rawImageData);
        }
        if (carrying.inProcessImage)
            data->setImageData(picture(carrying.imageColour, {40, 30}));
        QList<QUrl> urls;
        for (const QString &text : carrying.urls)
            urls.append(url(text));
        if (!urls.isEmpty())
            data->setUrls(urls);
        if (!carrying.text.isEmpty())
            data->setText(carrying.text);
        return data;
    }
    // Until the page has handed an image over or shown its alert.
    bool settle()
    {
        return account.settle([this] { return capture->state() != State::idle || page.alerts()->isPresenting(); }, 0);
    }
    QColor screenshotColour() const
    {
        return capture->screenshot().isNull() ? QColor() : capture->screenshot().pixelColor(5, 5);
    }

    AccountTest::AccountFixture account;
    std::shared_ptr<RecordingAnalyticsClient> analytics;
    UploadPage page;
};

void addOutcomeColumns()
{
    QTest::addColumn<Carrying>("carrying");
    QTest::addColumn<QColor>("started");   // the colour of the flow's image; invalid: no flow
    QTest::addColumn<QString>("message"); // the alert's message; empty: none
}

} // namespace

Q_DECLARE_METATYPE(Carrying)

class TestUploadPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drops_data()
    {
        addOutcomeColumns();
        QTest::addColumn<bool>("taken");
        const QString image = QStringLiteral("This image couldn’t be opened. Try a PNG or JPEG.");
        const QString file = QStringLiteral("This file couldn’t be read as an image. Try browsing to a PNG or JPEG.");
        const QColor none;

        QTest::newRow("PNG data") << Carrying{"image/png", Qt::red} << QColor(Qt::red) << "" << true;
        QTest::newRow("PNG data before a file") << Carrying{"image/png", Qt::red, {}, {"file:green.png"}}
                                                << QColor(Qt::red) << "" << true;
        QTest::newRow("an image file") << Carrying{{}, {}, {}, {"file:green.png"}} << QColor(Qt::green) << "" << true;
        QTest::newRow("the first of several files")
            << Carrying{{}, {}, {}, {"file:green.png", "file:notes.txt"}} << QColor(Qt::green) << "" << true;
        QTest::newRow("a text file") << Carrying{{}, {}, {}, {"file:notes.txt"}} << none << file << true;
        QTest::newRow("a folder") << Carrying{{}, {}, {}, {"file:folder"}} << none << file << true;
        QTest::newRow("a missing file") << Carrying{{}, {}, {}, {"file:gone.png"}} << none << file << true;
        QTest::newRow("a remote address is never fetched")
            << Carrying{{}, {}, {}, {"https://example.com/shot.png"}} << none << file << true;
        QTest::newRow("image data that does not decode")
            << Carrying{"image/png", {}, "not a png"} << none << image << true;
        QTest::newRow("plain text is refused") << Carrying{{}, {}, {}, {}, "hello"} << none << "" << false;
    }
    void drops()
    {
        QFETCH(Carrying, carrying);
        QFETCH(QColor, started);
        QFETCH(QString, message);
        QFETCH(bool, taken);

        Fixture f;
        f.page.setIsDragTargeted(true);
        std::unique_ptr<QMimeData> data(f.mimeData(carrying));
        QCOMPARE(UploadPage::acceptsDrag(data.get()), taken);
        QCOMPARE(f.page.handleDrop(data.get()), taken);
        QVERIFY(!f.page.isDragTargeted());
        if (!taken) {
            PendingWork::finish();
            QCOMPARE(f.capture->state(), State::idle);
            QVERIFY(!f.page.alerts()->isPresenting());
            return;
        }
        QVERIFY(f.settle());
        if (started.isValid()) {
            QCOMPARE(f.capture->state(), State::choosing);
            QCOMPARE(f.screenshotColour(), started);
            QCOMPARE(f.capture->uploadVia(), QStringLiteral("macos_drop"));
            QVERIFY(f.page.isCaptureFlowActive());
            QVERIFY(!f.page.alerts()->isPresenting());
        } else {
            QCOMPARE(f.capture->state(), State::idle);
            QCOMPARE(f.page.importError(), std::optional<QString>(message));
            QCOMPARE(f.page.alerts()->title(), QStringLiteral("Couldn’t open image"));
            QCOMPARE(f.page.alerts()->message(), message);
        }
    }

    void pastes_data()
    {
        addOutcomeColumns();
        const QString clipboard = QStringLiteral("The clipboard doesn’t have an image. Copy a screenshot and try again.");
        const QColor none;

        QTest::newRow("a copied picture") << Carrying{{}, Qt::blue, {}, {}, {}, true} << QColor(Qt::blue) << "";
        QTest::newRow("JPEG data") << Carrying{"image/jpeg", Qt::white} << QColor(Qt::white) << "";
        QTest::newRow("an image file's address") << Carrying{{}, {}, {}, {"file:green.png"}} << QColor(Qt::green) << "";
        QTest::newRow("broken data, then a file") << Carrying{"image/png", {}, "junk", {"file:green.png"}}
                                                  << QColor(Qt::green) << "";
        QTest::newRow("a text file's address") << Carrying{{}, {}, {}, {"file:notes.txt"}} << none << clipboard;
        QTest::newRow("a remote address") << Carrying{{}, {}, {}, {"https://example.com/a.png"}} << none << clipboard;
        QTest::newRow("text") << Carrying{{}, {}, {}, {}, "https://example.com/a.png"} << none << clipboard;
        QTest::newRow("nothing") << Carrying{} << none << clipboard;
    }
    void pastes()
    {
        QFETCH(Carrying, carrying);
        QFETCH(QColor, started);
        QFETCH(QString, message);

        Fixture f;
        QGuiApplication::clipboard()->setMimeData(f.mimeData(carrying));
        f.page.handlePaste();
        QVERIFY(f.settle());
        if (started.isValid()) {
            QCOMPARE(f.capture->state(), State::choosing);
            QCOMPARE(f.screenshotColour(), started);
            QCOMPARE(f.capture->uploadVia(), QStringLiteral("macos_paste"));
        } else {
            QCOMPARE(f.capture->state(), State::idle);
            QCOMPARE(f.page.alerts()->message(), message);
        }
    }

    void choosesAFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<QString>("message");
        QTest::newRow("an image") << "green.png" << true << "";
        QTest::newRow("not an image") << "notes.txt" << false
                                      << "This file couldn’t be read as an image. Try a PNG or JPEG.";
        QTest::newRow("cancelled") << "" << false << "";
    }
    void choosesAFile()
    {
        QFETCH(QString, file);
        QFETCH(bool, starts);
        QFETCH(QString, message);

        Fixture f;
        f.page.chooseFile();
        ImageFileChooser *chooser = f.capture->imageChooser();
        QTRY_VERIFY(chooser->isChoosing());
        if (file.isEmpty())
            chooser->reject();
        else
            chooser->accept(QUrl::fromLocalFile(f.dir.filePath(file)));
        if (!starts && message.isEmpty()) {
            QTRY_VERIFY(!chooser->isChoosing());
            PendingWork::finish();
            QCOMPARE(f.capture->state(), State::idle);
            QVERIFY(!f.page.alerts()->isPresenting());
            return;
        }
        QVERIFY(f.settle());
        QCOMPARE(f.capture->state(), starts ? State::choosing : State::idle);
        if (starts)
            QCOMPARE(f.capture->uploadVia(), QStringLiteral("macos_file"));
        else
            QCOMPARE(f.page.alerts()->message(), message);
    }

    // Closing the alert clears the error; the same failure shows it again.
    void alertClearsOnClose()
    {
        Fixture f;
        QGuiApplication::clipboard()->setText(QStringLiteral("words"));
        f.page.handlePaste();
        QVERIFY(f.settle());
        QVERIFY(f.page.importError());
        f.page.alerts()->answer(0);
        QTRY_VERIFY(!f.page.importError());
        QVERIFY(!f.page.alerts()->isPresenting());

        f.page.handlePaste();
        QVERIFY(f.settle());
        QCOMPARE(f.page.importErrorText(), QStringLiteral("The clipboard doesn’t have an image. Copy a screenshot and try again."));
        f.page.alerts()->dismiss();
        QTRY_VERIFY(!f.page.importError());
    }

    // An image that arrives while a flow is under way does not replace that flow's image.
    void keepsTheFlowInProgress()
    {
        Fixture f;
        std::unique_ptr<QMimeData> data(f.mimeData(Carrying{"image/png", Qt::red}));
        QVERIFY(f.page.handleDrop(data.get()));
        f.capture->setState(State::noting, picture(Qt::yellow));
        PendingWork::finish();
        QCOMPARE(f.capture->state(), State::noting);
        QCOMPARE(f.screenshotColour(), QColor(Qt::yellow));
    }

    void flowActiveFollowsTheState_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<bool>("active");
        QTest::newRow("idle") << State::idle << false;
        QTest::newRow("selecting") << State::selecting << false;
        QTest::newRow("choosing") << State::choosing << true;
        QTest::newRow("noting") << State::noting << true;
        QTest::newRow("extracting") << State::extracting << true;
        QTest::newRow("reviewing") << State::reviewing << true;
        QTest::newRow("saved") << State::saved << true;
    }
    void flowActiveFollowsTheState()
    {
        QFETCH(State, state);
        QFETCH(bool, active);
        ManagerFixture f;
        UploadPage page;
        page.setCaptureManager(f.capture.get());
        f.capture->setState(state, picture());
        QCOMPARE(page.isCaptureFlowActive(), active);
    }

    void capturesWithItsSurface()
    {
        Fixture f;
        // A session that cannot be captured: the manager logs the start, then refuses.
        f.capture->setCaptureAccess(CaptureAccess(QStringLiteral("wayland"), QStringLiteral("wayland")));
        f.page.captureScreen();
        QTRY_VERIFY(!f.analytics->captures().isEmpty());
        QCOMPARE(f.analytics->captures().first().event, QStringLiteral("capture_started"));
        QCOMPARE(f.analytics->captures().first().properties.value("surface").toString(), QStringLiteral("upload_page"));
        f.capture->alerts()->dismiss();
    }

    void introductionSubtitle_data()
    {
        QTest::addColumn<int>("ratings");
        QTest::addColumn<QString>("subtitle");
        const QString first = QStringLiteral("Start with a screenshot that catches your eye.\nVorla will help you explore what makes it work.");
        const QString later = QStringLiteral("Your reactions are saved. A personal reference\nhelps make Vorla more yours.");
        QTest::newRow("none") << 0 << first;
        QTest::newRow("below none") << -1 << first;
        QTest::newRow("one") << 1 << later;
        QTest::newRow("five") << 5 << later;
    }
    void introductionSubtitle()
    {
        QFETCH(int, ratings);
        QFETCH(QString, subtitle);
        QCOMPARE(UploadPage().introductionSubtitle(ratings), subtitle);
    }
};

QTEST_MAIN(TestUploadPage)
#include "tst_uploadpage.moc"
