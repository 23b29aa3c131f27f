#pragma once

#include <QObject>
#include <QVariantList>
#include <qqmlintegration.h>

// One line of text in runs of different colours, for a QML Text in StyledText format:
//
//   text: VorlaTextRuns.styled([[model.balancedLead, ShellPalette.bodyText],
//                               [model.balancedTail, ShellPalette.mutedText]])
//
// The texts are escaped, so names and other data show as they are.
class VorlaTextRuns : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit VorlaTextRuns(QObject *parent = nullptr);

    // `runs`: pairs [text, colour].
    Q_INVOKABLE static QString styled(const QVariantList &runs);
};
