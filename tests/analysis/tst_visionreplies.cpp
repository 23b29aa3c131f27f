// Reading the models' replies: design tokens from an analysis, the chat-completions envelope,
// the marker split of a written profile, and the error sentences.
#include "VisionService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using Split = ProfileSynthesisResult;
using Profiles = QMap<QString, QString>;

Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<Profiles>)
Q_DECLARE_METATYPE(VisionError)

namespace {

const QString oneColour = QStringLiteral(R"({"colors":[{"hex":"#112233","role":"background"}]})");

} // namespace

class TestVisionReplies : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void acceptedAnalyses_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("colourCount");
        QTest::addColumn<std::optional<QString>>("fontSize");

        QTest::newRow("plain object") << oneColour << 1 << std::optional<QString>();
        QTest::newRow("fenced as json, blank lines around")
            << "\n\n```json\n" + oneColour + "\n```\n\n" << 1 << std::optional<QString>();
        QTest::newRow("bare fence") << "```\n" + oneColour + "\n```" << 1 << std::optional<QString>();
        QTest::newRow("empty colours with a font size")
            << QStringLiteral(R"({"colors":[],"fontSize":14})") << 0 << std::optional<QString>("14");
        QTest::newRow("typography alone")
            << QStringLiteral(R"({"typography":{"dominantWeight":"600"}})") << 0 << std::optional<QString>();
        QTest::newRow("its own rawAnalysis is replaced")
            << QStringLiteral(R"({"fontSize":"16","rawAnalysis":"mine"})") << 0 << std::optional<QString>("16");
    }
    void acceptedAnalyses()
    {
        QFETCH(QString, reply);
        QFETCH(int, colourCount);
        QFETCH(std::optional<QString>, fontSize);

        const auto tokens = VisionService::decodeAnalysis(reply);
        QVERIFY(tokens);
        QCOMPARE(tokens->colors.size(), colourCount);
        if (colourCount > 0)
            QCOMPARE(tokens->colors.first().hex, "#112233");
        QCOMPARE(tokens->fontSize, fontSize);
        QCOMPARE(tokens->rawAnalysis, reply); // the reply as received, fences and all
    }

    void refusedAnalyses_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("loggedDetail"); // empty: nothing is logged

        // Decodes, but carries no colour, no font size and no typography.
        QTest::newRow("empty object") << "{}" << "";
        QTest::newRow("only a name") << R"({"suggestedName":"Board"})" << "";
        QTest::newRow("empty colours only") << R"({"colors":[]})" << "";
        // Does not decode.
        QTest::newRow("capital fence keeps its word") << "```JSON\n" + oneColour + "\n```"
                                                      << "Invalid JSON or value at ";
        QTest::newRow("prose") << "I could not analyse this image." << "Invalid JSON or value at ";
        QTest::newRow("empty reply") << "" << "Invalid JSON or value at ";
        QTest::newRow("top-level array") << "[" + oneColour + "]" << "Expected Dictionary at ";
        QTest::newRow("colours not a list") << R"({"colors":"#112233"})" << "Expected Array at colors";
        QTest::newRow("colour without role") << R"({"colors":[{"hex":"#112233","role":"text"},{"hex":"#000000"}]})"
                                            << "Missing field colors.1.role";
        QTest::newRow("colour with null hex") << R"({"colors":[{"hex":null,"role":"text"}]})"
                                             << "Null String at colors.0.hex";
        QTest::newRow("tags of numbers") << R"({"fontSize":"14","suggestedTags":[1,2]})"
                                        << "Expected Array at suggestedTags";
    }
    void refusedAnalyses()
    {
        QFETCH(QString, reply);
        QFETCH(QString, loggedDetail);

        if (!loggedDetail.isEmpty())
            QTest::ignoreMessage(QtCriticalMsg, qPrintable("Analysis decoding failed: " + loggedDetail));
        const auto tokens = VisionService::decodeAnalysis(reply);
        QVERIFY(!tokens);
        QCOMPARE(tokens.error(), VisionError::invalidResponse());
        QCOMPARE(message(tokens.error()),
                 "Analysis returned an unreadable result. Your image hasn’t been saved. Try analyzing again.");
    }

    void chatReplyContent_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("content"); // "<invalid>": invalidResponse, "<json>": not JSON

        QTest::newRow("first choice") << QByteArray(R"({"choices":[{"message":{"content":"one"}},)"
                                                    R"({"message":{"content":"two"}}]})")
                                      << "one";
        QTest::newRow("empty content") << QByteArray(R"({"choices":[{"message":{"content":""}}]})") << "";
        QTest::newRow("no choices") << QByteArray(R"({"choices":[]})") << "<invalid>";
        QTest::newRow("null content") << QByteArray(R"({"choices":[{"message":{"content":null}}]})") << "<invalid>";
        QTest::newRow("message not an object") << QByteArray(R"({"choices":["hello"]})") << "<invalid>";
        QTest::newRow("array") << QByteArray("[1,2]") << "<invalid>";
        QTest::newRow("not JSON") << QByteArray("<html>Bad gateway</html>") << "<json>";
    }
    void chatReplyContent()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, content);

        const auto reply = VisionService::chatReplyContent(body);
        if (content == "<invalid>") {
            QVERIFY(!reply);
            QCOMPARE(reply.error().message(), message(VisionError::invalidResponse()));
        } else if (content == "<json>") {
            QVERIFY(!reply);
            QCOMPARE(std::get<DecodingError>(reply.error().reason), DecodingError::notJson);
        } else {
            QCOMPARE(reply, content);
        }
    }

    void splitReply_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("expectAnti");
        QTest::addColumn<bool>("expectScoped");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<std::optional<QString>>("anti");
        QTest::addColumn<std::optional<Profiles>>("scoped");

        const QString fiveLines = QStringLiteral("Loves calm dark interfaces.\n"
                                                 "---ANTI_PREFERENCES---\n"
                                                 "- Busy gradients\n"
                                                 "---SCOPED_PROFILE:cards ---\n"
                                                 "Cards stay quiet and roomy.");
        QTest::newRow("both markers") << fiveLines << true << true << "Loves calm dark interfaces."
                                      << std::optional<QString>("- Busy gradients")
                                      << std::optional<Profiles>(Profiles{{"cards", "Cards stay quiet and roomy."}});
        QTest::newRow("nothing expected: the whole reply")
            << fiveLines << false << false << fiveLines << std::optional<QString>() << std::optional<Profiles>();
        QTest::newRow("scoped only expected still splits the anti marker")
            << fiveLines << false << true << "Loves calm dark interfaces." << std::optional<QString>("- Busy gradients")
            << std::optional<Profiles>(Profiles{{"cards", "Cards stay quiet and roomy."}});
        QTest::newRow("no markers") << "Just a profile.\n\nTwo paragraphs." << true << true
                                    << "Just a profile.\n\nTwo paragraphs." << std::optional<QString>()
                                    << std::optional<Profiles>();
        QTest::newRow("anti marker then blank lines only")
            << "Profile.\n  ---ANTI_PREFERENCES---\t\n\n  \n" << true << false << "Profile."
            << std::optional<QString>("") << std::optional<Profiles>();
        QTest::newRow("scoped marker without a name drops its lines")
            << "Profile.\n---SCOPED_PROFILE:---\nlost line\n---ANTI_PREFERENCES---\n- kept" << true << true
            << "Profile." << std::optional<QString>("- kept") << std::optional<Profiles>();
        QTest::newRow("blank scoped profile leaves an empty table")
            << "Profile.\n---SCOPED_PROFILE:forms---\n\n   " << false << true << "Profile."
            << std::optional<QString>() << std::optional<Profiles>(Profiles{});
        QTest::newRow("a repeated marker starts its category again")
            << "P.\n---SCOPED_PROFILE: lists ---\nold\n---SCOPED_PROFILE:lists---\nnew\n---SCOPED_PROFILE:tabs---\nT."
            << false << true << "P." << std::optional<QString>()
            << std::optional<Profiles>(Profiles{{"lists", "new"}, {"tabs", "T."}});
        QTest::newRow("lines keep their own indentation")
            << "P.\n---ANTI_PREFERENCES---\n  - one\n  - two" << true << false << "P."
            << std::optional<QString>("- one\n  - two") << std::optional<Profiles>();
    }
    void splitReply()
    {
        QFETCH(QString, reply);
        QFETCH(bool, expectAnti);
        QFETCH(bool, expectScoped);
        QFETCH(QString, profile);
        QFETCH(std::optional<QString>, anti);
        QFETCH(std::optional<Profiles>, scoped);

        const Split split = VisionService::splitSynthesisReply(reply, expectAnti, expectScoped);
        QCOMPARE(split.profileText, profile);
        QCOMPARE(split.antiPreferences, anti);
        QCOMPARE(split.scopedProfiles, scoped);
    }

    void errorSentences_data()
    {
        QTest::addColumn<VisionError>("error");
        QTest::addColumn<QString>("sentence");

        QTest::newRow("api") << VisionError::apiError(500, "upstream exploded") << "API error (500): upstream exploded";
        QTest::newRow("api, no text") << VisionError::apiError(0, {}) << "API error (0): ";
        QTest::newRow("api keeps percent signs") << VisionError::apiError(429, "100% %1 used")
                                                 << "API error (429): 100% %1 used";
        QTest::newRow("format") << VisionError::analysisFormat("Missing field colors")
                                << "Analysis returned an unreadable result. Missing field colors. Save without "
                                   "analysis or try again.";
        QTest::newRow("key") << VisionError::missingAPIKey() << "OpenAI API key not set.";
        QTest::newRow("encoding") << VisionError::imageEncodingFailed() << "Failed to encode screenshot.";
    }
    void errorSentences()
    {
        QFETCH(VisionError, error);
        QFETCH(QString, sentence);
        QCOMPARE(message(error), sentence);
        QCOMPARE(VisionFailure(error).message(), sentence);
    }

    void apiErrorTextIsCut()
    {
        const VisionError error = VisionError::apiError(502, QString(1000, u'x'));
        QCOMPARE(error.detail, QString(300, u'x') + "…");
        QCOMPARE(message(error), "API error (502): " + QString(300, u'x') + "…");
    }
};

QTEST_GUILESS_MAIN(TestVisionReplies)
#include "tst_visionreplies.moc"
