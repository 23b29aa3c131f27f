#pragma once

#include "DesignTokens.h"
#include "PngBytes.h"
#include "ReferenceFixture.h"

#include <QColor>
#include <QImage>
#include <QPainter>

// A whole reference page on the fake backend: design 7 by Bo Reyes with its tokens, note, tags,
// savers, collections, related designs, comments and annotations, and pictures for every image
// address the page shows.
namespace ReferencePage {

using namespace ReferenceTest;

inline QImage picture(QSize size, QColor band, QColor card)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor("#f4f1ea"));
    QPainter p(&image);
    const double u = size.width() / 12.0;
    p.fillRect(QRectF(0, 0, size.width(), u), band);
    p.fillRect(QRectF(u, 1.6 * u, 10 * u, 3 * u), card);
    p.fillRect(QRectF(u, 5.2 * u, 4.5 * u, 1.2 * u), QColor("#2a9d8f"));
    p.fillRect(QRectF(6.5 * u, 5.2 * u, 4.5 * u, 1.2 * u), QColor("#2a9d8f"));
    return image;
}

inline DesignTokens tokens()
{
    DesignTokens t;
    t.colors = {ColorToken("#1f2a44", "background"), ColorToken("#e76f51", "primary action"),
                ColorToken("#2a9d8f", "accent"), ColorToken("#f4f1ea", "surface"), ColorToken("#264653", "text"),
                ColorToken("#e9c46a", ""), ColorToken("#f4a261", "warning"), ColorToken("#ffffff", "card")};
    t.composition = CompositionTokens{};
    t.composition->layoutType = QStringLiteral("single_column");
    t.composition->density = QStringLiteral("compact");
    t.composition->alignmentGrid = QStringLiteral("8pt");
    t.typography = TypographyTokens{};
    t.typography->dominantSize = QStringLiteral("14px");
    t.typography->dominantWeight = QStringLiteral("600");
    t.typography->hierarchyLevels = 3;
    t.colorAnalysis = ColorAnalysisTokens{};
    t.colorAnalysis->lightness = QStringLiteral("dark");
    t.colorAnalysis->contrastLevel = QStringLiteral("high");
    t.borderRadius = QStringLiteral("8px");
    t.spacing = QStringLiteral("16px");
    t.shadow = QStringLiteral("soft drop shadow");
    return t;
}

inline QJsonObject designRow()
{
    return {{"name", "Checkout"},
            {"user_id", authorB},
            {"note", "The order summary stays in view while the card form scrolls; totals update as you type."},
            {"category_name", "Checkout"},
            {"platform", "ios"},
            {"created_at", "2025-03-04T10:00:00Z"},
            {"saves_count", 3},
            {"views_count", 12345},
            {"tags_raw", QJsonArray{"checkout", "forms", "dark mode", "cards", "payments"}},
            {"tokens_data", tokens().encode().value()}};
}

inline QJsonObject related(int n, const QString &name)
{
    return {{"id", uuid(n)}, {"name", name}, {"screenshot_path", QStringLiteral("u/related%1.png").arg(n)}};
}

inline QJsonObject saver(int n, const QString &username, const QString &name)
{
    return {{"id", uuid(n)}, {"profiles", QJsonObject{{"username", username}, {"display_name", name}}}};
}

inline QJsonObject collectionItem(int n, const QString &name, const QString &slug, int items)
{
    return {{"collection_id", uuid(n)},
            {"added_at", "2025-03-05T10:00:00Z"},
            {"collections", QJsonObject{{"id", uuid(n)}, {"name", name}, {"slug", slug}, {"item_count", items},
                                        {"is_public", true}, {"user_id", authorB}, {"cover_sample_id", uuid(90)}}}};
}

inline std::optional<ScriptedResponse> answer(const RecordedRequest &r, const QByteArray &png,
                                              const QJsonObject &design = designRow())
{
    const QString query = r.query.toString(QUrl::FullyDecoded);
    if (r.method == "GET" && r.path.startsWith("/api/motion/") && r.query.queryItemValue("kind") != "poster")
        return std::nullopt; // the clip itself never arrives: its poster stays on the stage
    if (r.method == "GET" && (r.path.startsWith("/storage/v1/object/") || r.path.startsWith("/api/motion/"))) {
        ScriptedResponse image = ScriptedResponse::empty(200);
        image.body = png;
        return image.withHeader("Content-Type", "image/png");
    }
    if (r.path == "/rest/v1/samples" && query.contains("in.("))
        return ScriptedResponse::json(QJsonArray{QJsonObject{{"id", uuid(90)}, {"screenshot_path", "u/cover.png"}}});
    if (r.path == "/rest/v1/samples")
        return ScriptedResponse::json(design);
    if (r.path == "/rest/v1/profiles" && query.contains("in.("))
        return ScriptedResponse::json(QJsonArray{QJsonObject{{"id", authorB}, {"username", "bo"}, {"display_name", "Bo Reyes"}}});
    if (r.path == "/rest/v1/profiles")
        return ScriptedResponse::json(QJsonObject{{"id", authorB}, {"username", "bo"}, {"display_name", "Bo Reyes"}});
    if (r.path == "/rest/v1/rpc/fetch_comments" || r.path == "/rest/v1/vorla_design_annotations")
        return ScriptedResponse::json(QJsonArray{});
    if (r.path.startsWith("/api/samples/"))
        return ScriptedResponse::json(QJsonObject{
            {"samples", QJsonArray{related(11, "Wallet top-up"), related(12, "Plan picker"), related(13, "Receipt")}},
            {"more_by_author", QJsonArray{related(14, "Onboarding")}}});
    if (r.path == "/rest/v1/saves" && r.query.queryItemValue("limit") == "1")
        return ScriptedResponse::json(QJsonArray{});
    if (r.path == "/rest/v1/saves")
        return ScriptedResponse::json(QJsonArray{saver(61, "cy", "Cy Okafor"), saver(62, "dee", ""),
                                                 saver(63, "eli", "Eli Brandt"), saver(64, "fay", "Fay Lund")})
            .withHeader("Content-Range", "0-3/5");
    if (r.path == "/rest/v1/collection_items")
        return ScriptedResponse::json(QJsonArray{collectionItem(81, "Payments", "payments", 24),
                                                 collectionItem(82, "Dark forms", "", 1)})
            .withHeader("Content-Range", "0-1/2");
    if (r.path == "/rest/v1/follows" && r.method == "GET")
        return ScriptedResponse::json(QJsonArray{});
    return ScriptedResponse::empty(201);
}

} // namespace ReferencePage
