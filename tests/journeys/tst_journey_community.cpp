// Discover, people, notifications and a design's discussion, as two people at one computer walk
// them: Ana shares a design; Bo, new here, finds it in Discover, follows her, comments and pins a
// note; Ana signs in and sees both in her notifications, and what Bo adds from another computer
// while her pages are open.

#include "Journey.h"

#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// A name of this run: designs of other journeys of the program never match it.
QString ofThisRun(const QString &name)
{
    return name + QString::number(QDateTime::currentMSecsSinceEpoch() % 1'000'000);
}

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Bo, on another computer (a client of its own, signed in to the same service), comments.
int commentElsewhere(const QString &email, const QString &designID, const QString &body)
{
    ServiceFixture::Account bo = Journey::service().signIn(email);
    return Journey::service()
        .rest("POST", "comments", &bo, json({{"sample_id", designID}, {"user_id", bo.id}, {"body", body}}))
        .status;
}

// Bo's profile, as the service's generator writes it.
int makeProfile(const QString &email)
{
    ServiceFixture::Account bo = Journey::service().signIn(email);
    return Journey::service()
        .rest("POST", "vorla_profiles", &bo,
              json({{"user_id", bo.id}, {"profile_text", "Calm pages with one clear action."}}))
        .status;
}

} // namespace

class TestCommunityJourney : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void twoPeopleMeetOverADesign()
    {
        const QString design = ofThisRun(QStringLiteral("Harbor checkout "));

        // Ana shares a design and makes it and her profile public.
        Journey ana;
        QVERIFY2(ana.signUp(QStringLiteral("ana")), ana.why());
        const QStringList ids = ana.addOwnDesigns({design});
        QVERIFY2(ids.size() == 1, ana.why());
        const QString designID = ids.first();
        const QString anaEmail = ana.email();
        {
            ServiceFixture::Account account = Journey::service().signIn(anaEmail);
            QCOMPARE(Journey::service()
                         .rest("PATCH", "profiles?id=eq." + account.id.toUtf8(), &account,
                               json({{"display_name", "Ana Lima"}, {"is_profile_public", true}}))
                         .status,
                     204);
            QCOMPARE(Journey::service()
                         .rest("PATCH", "samples?id=eq." + designID.toUtf8(), &account, json({{"is_public", true}}))
                         .status,
                     204);
        }
        QVERIFY2(ana.signOut(), ana.why());

        // Bo, new here, finds it in Discover and opens it: the page names Ana and offers a follow.
        Journey bo;
        QVERIFY2(bo.signUp(QStringLiteral("bo")), bo.why());
        QVERIFY2(bo.click("rail-discover"), bo.why());
        QVERIFY2(bo.click("discoverSearch"), bo.why());
        QVERIFY2(bo.type(design), bo.why());
        QVERIFY2(bo.key(Qt::Key_Return), bo.why());
        QVERIFY2(bo.waitUntil([&] { return bo.shows("discoverTile-0") && !bo.shows("discoverTile-1"); }, "one design found"),
                 bo.why());
        QVERIFY2(bo.click("discoverTile-0"), bo.why());
        QVERIFY2(bo.waitForText("referenceTitle", design), bo.why());
        QVERIFY2(bo.waitForText("authorName", "Ana Lima"), bo.why());
        QVERIFY2(bo.waitForText("followButton", "Follow"), bo.why());
        QVERIFY2(bo.click("followButton"), bo.why());
        QVERIFY2(bo.waitForText("followButton", "Following"), bo.why());
        QCOMPARE(bo.rows("follows?select=id&follower_id=eq." + bo.userID()).size(), 1);

        // A comment in the discussion.
        QVERIFY2(bo.click("commentField"), bo.why());
        QVERIFY2(bo.type("Lovely spacing"), bo.why());
        QVERIFY2(bo.click("postButton"), bo.why());
        QVERIFY2(bo.waitForText("commentBody", "Lovely spacing"), bo.why());

        // A note pinned to the picture, shown in the list as it was typed: what looks like
        // markup is not read as such.
        const QString note = QStringLiteral("Keep this <b>header</b> & its rule");
        QVERIFY2(bo.click("annotationsTab"), bo.why());
        QVERIFY2(bo.clickAt("stageImage", QPointF(60, 40)), bo.why());
        QVERIFY2(bo.waitFor("annotationField"), bo.why());
        QVERIFY2(bo.type(note), bo.why());
        QVERIFY2(bo.click("annotationCard/saveButton"), bo.why());
        QVERIFY2(bo.waitFor("pin-1"), bo.why());
        QVERIFY2(bo.waitForText("noteList/noteBody", note), bo.why());
        const QQuickItem *noteRow = bo.item("noteList/noteBody");
        const qreal typedWidth = QFontMetricsF(noteRow->property("font").value<QFont>()).horizontalAdvance(note);
        QVERIFY2(qAbs(noteRow->implicitWidth() - typedWidth) < 2,
                 qPrintable(QStringLiteral("drawn %1 wide, typed %2").arg(noteRow->implicitWidth()).arg(typedWidth)));
        QCOMPARE(bo.rows("vorla_design_annotations?select=body&sample_id=eq." + designID).size(), 1);
        QVERIFY2(bo.snapshot("community", "reference-with-note"), bo.why());

        // With a profile made, My Vorla leads to his notes. A search that matches nothing and is
        // then cleared brings the card back and leaves the keyboard in the search field.
        QCOMPARE(makeProfile(bo.email()), 201);
        QVERIFY2(bo.restart(), bo.why());
        QVERIFY2(bo.click("rail-myVorla"), bo.why());
        QVERIFY2(bo.click("sourceOpen-annotations"), bo.why());
        QVERIFY2(bo.waitFor("annotationsGrid/cardTitle"), bo.why());
        QVERIFY2(bo.click("annotationsSearch"), bo.why());
        QVERIFY2(bo.type("zq"), bo.why());
        QVERIFY2(bo.waitFor("noMatches"), bo.why());
        QVERIFY2(bo.key(Qt::Key_Backspace) && bo.key(Qt::Key_Backspace), bo.why());
        QVERIFY2(bo.waitFor("annotationsGrid/cardTitle"), bo.why());
        QVERIFY2(bo.type("header"), bo.why());
        QVERIFY2(bo.waitForText("annotationsSearch", "header"), bo.why());
        QVERIFY2(bo.waitFor("annotationsGrid/cardTitle"), bo.why());
        // The keyboard goes on from the search field (and its clear button) to the cards.
        QVERIFY2(bo.key(Qt::Key_Tab) && bo.key(Qt::Key_Tab), bo.why());
        QVERIFY(bo.item("annotationsGrid")->isAncestorOf(bo.window()->activeFocusItem()));
        QVERIFY2(bo.waitFor("annotationsGrid/pictureFocusRing"), bo.why());
        QVERIFY2(bo.snapshot("community", "annotations-keyboard"), bo.why());
        // A click on the field's magnifying glass brings the keyboard back to it.
        QVERIFY2(bo.clickAt("annotationsSearch", QPointF(14, bo.sceneRect("annotationsSearch").height() / 2)), bo.why());
        QVERIFY2(bo.type(" rule"), bo.why());
        QVERIFY2(bo.waitForText("annotationsSearch", "header rule"), bo.why());
        const QString boEmail = bo.email();
        QVERIFY2(bo.signOut(), bo.why());

        // Ana sees the follow and the comment. Bo's profile is private (as every new member's
        // is): she is told why she cannot follow him back.
        QVERIFY2(ana.signIn(anaEmail), ana.why());
        QVERIFY2(ana.click("rail-notifications"), ana.why());
        QVERIFY2(ana.waitUntil([&] { return ana.items("inboxHeadline").size() == 2; }, "two notifications"), ana.why());
        QVERIFY2(ana.waitForText("inboxFollowNote", "Their profile is private, so you can’t follow them back."), ana.why());
        QVERIFY(!ana.shows("followBackButton"));
        QVERIFY2(ana.snapshot("community", "notifications"), ana.why());

        // Bo comments again from another computer: Ana's open notifications show it.
        QCOMPARE(commentElsewhere(boEmail, designID, "And the type too"), 201);
        QVERIFY2(ana.waitUntil([&] { return ana.items("inboxHeadline").size() == 3; }, "the new notification"), ana.why());

        // Her design's page shows his comments, and the one he adds while it is open.
        QVERIFY2(ana.click("inboxHeadline"), ana.why());
        QVERIFY2(ana.waitForText("referenceTitle", design), ana.why());
        QVERIFY2(ana.waitUntil([&] { return ana.items("commentBody").size() == 2; }, "two comments"), ana.why());
        QCOMPARE(commentElsewhere(boEmail, designID, "Third thought"), 201);
        QVERIFY2(ana.waitUntil([&] { return ana.items("commentBody").size() == 3; }, "the comment added meanwhile"), ana.why());
        // Bo's note is his own: annotations are seen only by who wrote them.
        QVERIFY2(ana.click("annotationsTab"), ana.why());
        QVERIFY(!ana.shows("pin-1"));
        QVERIFY2(ana.snapshot("community", "owner-reference"), ana.why());
    }
};

QTEST_MAIN(TestCommunityJourney)
#include "tst_journey_community.moc"
