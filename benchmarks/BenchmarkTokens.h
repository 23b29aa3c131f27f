#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The token document of design `i` as the analysis writes it: six colours (the first one the
// background), the base measurements, tags, texts and a typography part.
inline QJsonObject benchmarkTokens(int i)
{
    QJsonArray colors;
    for (int c = 0; c < 6; ++c)
        colors.append(QJsonObject{{"hex", QString("#%1").arg((i * 7919 + c * 104729) % 0xFFFFFF, 6, 16, QChar('0'))},
                                  {"role", c == 0 ? "background" : "accent"}});
    return {{"colors", colors},
            {"borderRadius", "12px"},
            {"shadow", "0 2px 8px rgba(0,0,0,0.2)"},
            {"padding", "16"},
            {"fontSize", 14},
            {"fontWeight", "600"},
            {"spacing", "8px"},
            {"suggestedTags", QJsonArray{"card", "pricing", "dark"}},
            {"suggestedName", QString("Design %1").arg(i)},
            {"suggestedCategory", "Cards"},
            {"suggestedPlatform", "web"},
            {"platformConfidence", 0.82},
            {"rawAnalysis", QString("A calm card layout with generous spacing, number %1.").arg(i)},
            {"typography", QJsonObject{{"headingFont", "Inter"}, {"bodyFont", "Inter"}, {"scale", QJsonArray{12, 14, 16, 20, 28}}}},
            {"analysisDeferred", false}};
}
