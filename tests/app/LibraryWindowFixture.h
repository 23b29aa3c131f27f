#pragma once

#include "CaptureManager.h"
#include "CollectionService.h"
#include "FakeBackendSession.h"
#include "FirstSessionJourney.h"
#include "LibraryService.h"
#include "LibraryStore.h"
#include "LibraryViewModel.h"
#include "NotificationCenter.h"
#include "PortfolioService.h"
#include "ReferenceStore.h"
#include "SavedSamplesService.h"
#include "UserDefaults.h"
#include "UuidText.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace LibraryWindowTest {

inline const QString userA = QStringLiteral("1A2B3C4D-0000-4000-8000-00000000000A");

// A UUID ending in `n`, and its upper-case text.
inline QString idText(int n)
{
    return QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}
inline QUuid id(int n)
{
    return QUuid(idText(n));
}

inline Sample sample(int n, const QString &name, bool archived = false)
{
    Sample s;
    s.id = id(n);
    s.name = name;
    s.isArchived = archived;
    return s;
}

inline SavedSample save(int saveN, int sampleN, const QString &name)
{
    SavedSample s;
    s.saveID = id(saveN);
    s.sampleID = id(sampleN);
    s.name = name;
    s.ownerUsername = QStringLiteral("mara");
    return s;
}

inline Collection collection(int n, const QString &name)
{
    Collection c;
    c.id = id(n);
    c.name = name;
    return c;
}

inline QJsonObject collectionRow(int n, const QString &name)
{
    return {{"id", idText(n)}, {"user_id", userA}, {"name", name}};
}

inline QJsonObject projectRow(int n, const QString &title)
{
    return {{"id", idText(n)}, {"user_id", userA}, {"title", title}, {"is_public", false}, {"sort_order", n}};
}

// A save (id n) of another person's design (id 100 + n) named "D<n>".
inline QJsonObject saveRow(int n)
{
    return {{"id", idText(n)},
            {"sample_id", idText(100 + n)},
            {"created_at", QStringLiteral("2025-03-01T10:00:00.000Z")},
            {"samples", QJsonObject{{"id", idText(100 + n)}, {"is_public", true}, {"name", QStringLiteral("D%1").arg(n)},
                                    {"category_name", "Cards"}}}};
}

inline const QString savesPath = QStringLiteral("/rest/v1/saves");
inline const QString projectsPath = QStringLiteral("/rest/v1/portfolio_projects");
inline const QString itemsPath = QStringLiteral("/rest/v1/portfolio_items");
inline const QString collectionsPath = QStringLiteral("/rest/v1/collections");

// One main window's view model over a fake backend with user A signed in, the application's
// stores made for the test, a private notification center and a manual clock. Table reads are
// answered from `answers` (an empty list when none is scripted); reads of a path in `held`
// wait until the test answers them.
struct Fixture : FakeBackendSession::Session
{
    Fixture()
        : Session(userA)
        , defaults(dir.filePath(QStringLiteral("defaults.ini")))
        , journey(&defaults)
        , saves(*client, notifications)
        , portfolio(*client)
        , collections(*client)
        , libraryService(*client, portfolio)
    {
        fake.setHandler([this](const RecordedRequest &r) -> std::optional<ScriptedResponse> {
            if (held.contains(r.path))
                return std::nullopt;
            if (answers.contains(r.path))
                return answers.value(r.path);
            if (r.method == QLatin1String("GET") && r.path.startsWith(QLatin1String("/rest/v1/")))
                return ScriptedResponse::json(QJsonArray());
            return ScriptedResponse::error(404, QStringLiteral("PGRST"), QStringLiteral("no route"));
        });
        model = std::make_unique<LibraryViewModel>();
        model->setNotificationCenter(&notifications);
        model->setClock(&clock);
        model->setLibraryStore(&store);
        model->setSavedSamplesService(&saves);
        model->setPortfolioService(&portfolio);
        model->setCollectionService(&collections);
        model->setLibraryService(&libraryService);
        model->setCaptureManager(&capture);
        model->setFirstSessionJourney(&journey);
        model->setReferenceServices(ReferenceStore::Services{client.get(), {&network, fake.url()}});
        model->judgmentStore()->setServices({client.get(), &clock, dir.filePath(QStringLiteral("judgment-drafts"))});
    }

    // Shows the window and lets its start-up loads finish.
    void appear()
    {
        const QUuid initialRequest = model->portfolioRequestID();
        model->appear();
        // The start-up ends by reloading the portfolio.
        QTRY_VERIFY(model->portfolioRequestID() != initialRequest && !model->isLoadingPortfolio());
        settle();
    }

    // Lets the reactions that wait for the end of an event run.
    static void settle()
    {
        ManualClock::flush();
        QCoreApplication::processEvents();
    }

    void setProgress(FirstSessionProgress::Stage stage, qint64 ratings = 0)
    {
        FirstSessionProgress progress;
        progress.stage = stage;
        progress.ratingCount = ratings;
        journey.setProgress(progress);
    }

    QTemporaryDir dir;
    UserDefaults defaults;
    NotificationCenter notifications;
    LibraryStore store;
    FirstSessionJourney journey;
    SavedSamplesService saves;
    PortfolioService portfolio;
    CollectionService collections;
    LibraryService libraryService;
    CaptureManager capture;
    QSet<QString> held;
    QHash<QString, ScriptedResponse> answers;
    QNetworkAccessManager network;
    std::unique_ptr<LibraryViewModel> model;
};

} // namespace LibraryWindowTest
