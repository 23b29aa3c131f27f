#pragma once

#include "ReferenceEntry.h"

#include <QObject>

// Opens a design's reference page. Every page of the main window reaches the same action: a
// view builds the entry (with the origin it is opened from) and calls open(); the main window
// answers `requested` by showing that reference page.
//
//   OpenReferenceAction::shared()->open(evidence.referenceEntry(QStringLiteral("My Vorla")));
class OpenReferenceAction : public QObject
{
    Q_OBJECT

public:
    explicit OpenReferenceAction(QObject *parent = nullptr);

    // The action the main window installs for all its pages.
    static OpenReferenceAction *shared();

    void open(const ReferenceEntry &entry);

Q_SIGNALS:
    void requested(const ReferenceEntry &entry);
};
