#pragma once

#include <QString>
#include <QStringList>

// A summary text laid out for reading: a bullet list when every non-empty line starts with a
// marker ("- " or "• "), otherwise the whole text as one paragraph.
struct JudgmentFormattedBody
{
    bool isList = false;
    QStringList items;  // the list's lines without their markers
    QString paragraph;  // the text as received, when it is no list

    // Lines split at line feeds only: a carriage return and line feed pair is one character and
    // does not split; spaces and tabs around each line are dropped.
    static JudgmentFormattedBody from(const QString &text);

    friend bool operator==(const JudgmentFormattedBody &, const JudgmentFormattedBody &) = default;
};
