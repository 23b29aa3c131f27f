#include "VorlaTextRuns.h"

#include <QColor>

VorlaTextRuns::VorlaTextRuns(QObject *parent)
    : QObject(parent)
{
}

QString VorlaTextRuns::styled(const QVariantList &runs)
{
    QString html;
    for (const QVariant &run : runs) {
        const QVariantList pair = run.toList();
        if (pair.size() != 2)
            continue;
        const QColor color = pair.at(1).value<QColor>();
        html += QStringLiteral("<font color=\"%1\">%2</font>")
                    .arg(color.name(QColor::HexRgb), pair.at(0).toString().toHtmlEscaped());
    }
    return html;
}
