#pragma once

#include "ReferenceDetail.h"

#include <QList>
#include <QString>

#include <optional>

// The design breakdown in words: up to six rows (Layout, Typography, Color, Shape, Spacing,
// Depth), each written from the fields of the design's tokens that the row is about.
class ReferenceBreakdownRows
{
public:
    struct Row
    {
        QString term;
        QString detail;

        friend bool operator==(const Row &, const Row &) = default;
    };

    static inline const QString loadingText = QStringLiteral("Loading breakdown…");
    static inline const QString notReadyText = QStringLiteral("The breakdown isn’t ready for this design yet.");

    // Empty without a detail or without tokens.
    static QList<Row> of(const std::optional<ReferenceDetail> &detail);
    static QList<Row> of(const DesignTokens &tokens);
    // What the card shows instead of rows: loading, not ready, or nothing when there are rows.
    static QString placeholder(const std::optional<ReferenceDetail> &detail);
};
