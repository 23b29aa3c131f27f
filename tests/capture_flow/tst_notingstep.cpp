// The noting step: texts by upload type, the note handed on, and the portfolio project picked
// or created in place.
#include "CaptureFlowFixture.h"
#include "FakeBackendSession.h"
#include "NotingStep.h"
#include "PortfolioService.h"
#include "UuidText.h"
#include "WarningGuard.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace CaptureFlowTest;
using State = CaptureManager::CaptureState;
using Type = CaptureManager::UploadType;

namespace {

const QString userA = QStringLiteral("1A2B3C4D-0000-4000-8000-00000000000A");
const QString projectsPath = QStringLiteral("/rest/v1/portfolio_projects");
const QString itemsPath = QStringLiteral("/rest/v1/portfolio_items");

QString uuid(int n)
{
    return QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

QJsonObject projectRow(int n, const QString &title, int sortOrder = 0)
{
    return {{"id", uuid(n)}, {"user_id", userA}, {"title", title}, {"is_public", false}, {"sort_order", sortOrder}};
}

QStringList titles(const NotingStep &step)
{
    QStringList out;
    for (const QVariant &entry : step.projects())
        out.append(entry.toMap().value("title").toString());
    return out;
}

QStringList selected(const NotingStep &step)
{
    QStringList out;
    for (const QVariant &entry : step.projects()) {
        if (entry.toMap().value("isSelected").toBool())
            out.append(entry.toMap().value("title").toString());
    }
    return out;
}

// A signed-in portfolio service on a fake backend, the manager at the noting step and the
// step on both.
struct Fixture : ManagerFixture
{
    explicit Fixture(Type type = Type::portfolio)
        : session(userA)
        , service(*session.client)
    {
        noting(type);
        step.setCaptureManager(capture.get());
        step.setPortfolioService(&service);
    }

    void answerProjects(const QJsonArray &rows)
    {
        session.fake.on("GET", projectsPath, ScriptedResponse::json(rows));
        session.fake.on("GET", itemsPath, ScriptedResponse::json(QJsonArray{}));
    }

    bool settle(const std::function<bool()> &done)
    {
        return QTest::qWaitFor(done, 5000);
    }

    FakeBackendSession::Session session;
    PortfolioService service;
    NotingStep step;
};

} // namespace

class TestNotingStep : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnUnexpectedWarnings(); }

    void textsFollowTheUploadType_data()
    {
        QTest::addColumn<Type>("type");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<bool>("needsProject");
        QTest::newRow("inspiration") << Type::inspiration << "What caught your eye?"
                                     << "The color palette, the layout, the typography..." << false;
        QTest::newRow("own work") << Type::portfolio << "Describe this work"
                                  << "What you built, the tools used, design decisions…" << true;
    }

    void textsFollowTheUploadType()
    {
        QFETCH(Type, type);
        QFETCH(QString, heading);
        QFETCH(QString, placeholder);
        QFETCH(bool, needsProject);
        Fixture f(type);
        QCOMPARE(f.step.noteHeading(), heading);
        QCOMPARE(f.step.notePlaceholder(), placeholder);
        QCOMPARE(f.step.isPortfolio(), type == Type::portfolio);
        QCOMPARE(f.step.needsProject(), needsProject);
    }

    void noteIsTrimmedOnTheWayToTheAnalysis_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<QString>>("note");
        QTest::newRow("spaces and line breaks around") << " \n calm greens\t\n" << std::optional<QString>("calm greens");
        QTest::newRow("line break inside kept") << "a\nb" << std::optional<QString>("a\nb");
        QTest::newRow("only blanks") << " \n\t \n" << std::optional<QString>();
        QTest::newRow("nothing") << "" << std::optional<QString>();
    }

    void noteIsTrimmedOnTheWayToTheAnalysis()
    {
        QFETCH(QString, typed);
        QFETCH(std::optional<QString>, note);
        Fixture f(Type::inspiration);
        const QImage shown = f.capture->screenshot();
        f.step.setNote(typed);
        f.step.continueWithNote();
        QCOMPARE(f.capture->state(), State::extracting);
        QCOMPARE(f.capture->extractingNote(), note);
        QCOMPARE(f.capture->screenshot(), shown);
        QCOMPARE(f.capture->uploadType(), Type::inspiration);
    }

    void continueOutsideTheNotingStepChangesNothing()
    {
        Fixture f(Type::inspiration);
        f.capture->backToChoosing();
        f.step.setNote(QStringLiteral("calm"));
        f.step.continueWithNote();
        QCOMPARE(f.capture->state(), State::choosing);
    }

    void projectsLoadInOrderAndAPickEnablesContinue()
    {
        Fixture f;
        f.answerProjects({projectRow(1, "Shots", 0), projectRow(2, "Apps", 1)});
        f.step.appear();
        QVERIFY(f.step.isLoadingProjects());
        QVERIFY(f.settle([&f] { return !f.step.isLoadingProjects(); }));
        QCOMPARE(titles(f.step), (QStringList{"Shots", "Apps"}));
        QVERIFY(selected(f.step).isEmpty());
        QCOMPARE(f.step.selectedProjectTitle(), QString());

        QSignalSpy assignments(f.capture.get(), &CaptureManager::selectedPortfolioProjectChanged);
        f.step.selectProject(uuid(2).toLower());
        QCOMPARE(f.capture->selectedPortfolioProject()->title, QStringLiteral("Apps"));
        QCOMPARE(selected(f.step), QStringList{"Apps"});
        QCOMPARE(f.step.selectedProjectTitle(), QStringLiteral("Apps"));
        QVERIFY(!f.step.needsProject());
        f.step.selectProject(uuid(2).toLower()); // the same one again still tells observers
        QCOMPARE(assignments.size(), 2);

        f.capture->backToChoosing();
        QVERIFY(!f.capture->selectedPortfolioProject());
    }

    void aFailedLoadKeepsTheListAndOffersARetry()
    {
        Fixture f;
        f.session.fake.on("GET", projectsPath, ScriptedResponse::error(500, "500", "down"));
        f.session.fake.on("GET", itemsPath, ScriptedResponse::json(QJsonArray{}));
        f.step.loadProjects();
        QVERIFY(f.settle([&f] { return !f.step.isLoadingProjects(); }));
        QCOMPARE(f.step.projectError(), QStringLiteral("Couldn’t load your projects. Your image is still here."));
        QVERIFY(f.step.projects().isEmpty());

        f.answerProjects({projectRow(1, "Shots")});
        f.step.loadProjects();
        QCOMPARE(f.step.projectError(), QString());
        QVERIFY(f.step.isLoadingProjects());
        QVERIFY(f.settle([&f] { return !f.step.isLoadingProjects(); }));
        QCOMPARE(titles(f.step), QStringList{"Shots"});
    }

    void inspirationLoadsNoProjects()
    {
        Fixture f(Type::inspiration);
        f.step.appear();
        QVERIFY(!f.step.isLoadingProjects());
        QVERIFY(f.session.fake.requests().isEmpty());
    }

    void aCreatedProjectIsChosenAndListedFirst()
    {
        Fixture f;
        f.answerProjects({projectRow(1, "Shots", 3)});
        f.step.loadProjects();
        QVERIFY(f.settle([&f] { return !f.step.isLoadingProjects(); }));
        f.session.fake.on("POST", projectsPath, ScriptedResponse::json(QJsonArray{projectRow(9, "Posters", 4)}, 201));

        f.step.startNewProject();
        QVERIFY(f.step.isAddingProject());
        f.step.setNewProjectIsPublic(true);
        f.step.setNewProjectName(QStringLiteral("  Posters \t"));
        QVERIFY(f.step.canCreateProject());
        f.step.createProject();
        QVERIFY(f.step.isCreatingProject());
        QVERIFY(!f.step.canCreateProject());
        f.step.createProject(); // one creation at a time
        QVERIFY(f.settle([&f] { return !f.step.isCreatingProject(); }));

        const QList<RecordedRequest> inserts = f.session.fake.requestsTo("POST", projectsPath);
        QCOMPARE(inserts.size(), 1);
        QCOMPARE(inserts.first().json().toObject().value("title").toString(), QStringLiteral("Posters"));
        QCOMPARE(inserts.first().json().toObject().value("is_public").toBool(), true);
        QCOMPARE(titles(f.step), (QStringList{"Posters", "Shots"}));
        QCOMPARE(selected(f.step), QStringList{"Posters"});
        QCOMPARE(f.capture->selectedPortfolioProject()->id, QUuid(uuid(9)));
        QVERIFY(!f.step.isAddingProject());
        QCOMPARE(f.step.newProjectName(), QString());
        QVERIFY(f.step.newProjectIsPublic());
        QVERIFY(!f.step.needsProject());
    }

    void aFailedCreationKeepsTheFormAndTheName()
    {
        Fixture f;
        f.session.fake.on("GET", projectsPath, ScriptedResponse::json(QJsonArray{}));
        f.session.fake.on("POST", projectsPath, ScriptedResponse::error(500, "500", "down"));
        f.step.startNewProject();
        f.step.setNewProjectName(QStringLiteral("Posters"));
        f.step.createProject();
        QVERIFY(f.settle([&f] { return !f.step.isCreatingProject(); }));
        QCOMPARE(f.step.projectError(),
                 QStringLiteral("Couldn’t create this project. Check your connection and try again."));
        QVERIFY(f.step.isAddingProject());
        QCOMPARE(f.step.newProjectName(), QStringLiteral("Posters"));
        QVERIFY(f.step.canCreateProject());
        QVERIFY(!f.capture->selectedPortfolioProject());
    }

    void blankNamesCreateNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("spaces") << "   ";
        QTest::newRow("a line break") << " \n ";
    }

    void blankNamesCreateNothing()
    {
        QFETCH(QString, name);
        Fixture f;
        f.step.startNewProject();
        f.step.setNewProjectName(name);
        QVERIFY(!f.step.canCreateProject());
        f.step.createProject();
        QVERIFY(!f.step.isCreatingProject());
        QVERIFY(f.session.fake.requests().isEmpty());
    }

    void cancellingTheFormEmptiesTheNameAndKeepsTheToggle()
    {
        Fixture f;
        f.step.startNewProject();
        f.step.setNewProjectName(QStringLiteral("Posters"));
        f.step.setNewProjectIsPublic(true);
        f.step.cancelNewProject();
        QVERIFY(!f.step.isAddingProject());
        QCOMPARE(f.step.newProjectName(), QString());
        QVERIFY(f.step.newProjectIsPublic());
    }

    // A creation that ends after its upload was abandoned does not choose the project for
    // the next upload (which would then start as own work in it).
    void aLateCreationStaysOutOfTheNextUpload()
    {
        Fixture f;
        f.session.fake.on("GET", projectsPath, ScriptedResponse::json(QJsonArray{}));
        f.session.fake.on("POST", projectsPath, ScriptedResponse::held());
        f.step.startNewProject();
        f.step.setNewProjectName(QStringLiteral("Posters"));
        f.step.createProject();
        QVERIFY(f.settle([&f] { return f.session.fake.heldCount() == 1; }));

        f.capture->closeFlow();
        f.capture->prepareNewUpload(std::nullopt, std::nullopt);
        f.session.fake.answerHeld(ScriptedResponse::json(QJsonArray{projectRow(9, "Posters")}, 201));
        QVERIFY(f.settle([&f] { return !f.step.isCreatingProject(); }));
        QVERIFY(!f.capture->selectedPortfolioProject());
    }

    // Going back to the chooser meanwhile keeps the upload: the project is chosen for it.
    void aLateCreationStillChoosesForTheSameUpload()
    {
        Fixture f;
        f.session.fake.on("GET", projectsPath, ScriptedResponse::json(QJsonArray{}));
        f.session.fake.on("POST", projectsPath, ScriptedResponse::held());
        auto step = std::make_unique<NotingStep>();
        step->setCaptureManager(f.capture.get());
        step->setPortfolioService(&f.service);
        step->startNewProject();
        step->setNewProjectName(QStringLiteral("Posters"));
        step->createProject();
        QVERIFY(f.settle([&f] { return f.session.fake.heldCount() == 1; }));
        f.capture->backToChoosing();
        step.reset();
        f.session.fake.answerHeld(ScriptedResponse::json(QJsonArray{projectRow(9, "Posters")}, 201));
        QVERIFY(f.settle([&f] { return f.capture->selectedPortfolioProject().has_value(); }));
        QCOMPARE(f.capture->selectedPortfolioProject()->title, QStringLiteral("Posters"));
    }
};

QTEST_MAIN(TestNotingStep)
#include "tst_notingstep.moc"
