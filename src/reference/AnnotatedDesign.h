#pragma once

#include "ReferenceEntry.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

// One design on the annotations page with the signed-in user's notes on it, newest first.
// `owner` is the owner's username for someone else's design and none for the user's own;
// `available` says the design can still be opened (its row and its owner came back and it is
// not archived).
struct AnnotatedDesign
{
    struct Note
    {
        QUuid id;
        QString body;
        bool hasPin = false;
        std::optional<double> x;
        std::optional<double> y;
        QDateTime createdAt;

        friend bool operator==(const Note &, const Note &) = default;
    };

    QUuid id;
    QString name;
    std::optional<QString> screenshotPath;
    std::optional<QString> ownerUsername;
    std::optional<QString> owner;
    bool available = false;
    QDateTime latestAt;
    QList<Note> notes;

    // A clip: its image path begins "motion/".
    bool isMotion() const;
    // The entry that opens the design on its annotations, from the annotations page.
    ReferenceEntry openingEntry() const;
    // The design's still image (a clip's poster); none without an image path.
    std::optional<QUrl> imageURL(const QUrl &webHost, const QUrl &projectURL) const;

    friend bool operator==(const AnnotatedDesign &, const AnnotatedDesign &) = default;
};
