#pragma once

#include "Place.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <qqmlintegration.h>

#include <optional>

class UserDefaults;

// The main window's place kept across launches in the user defaults, per account under
// "libraryPlace.v1.<upper-case user id>": the page, the library tab and the open collection
// (never the reference page over them, nor the upload page, whose capture does not outlive the
// app), so that the window opens where the account's user left it.
class LibraryPlaceMemory : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application object keeps the main window's place")

public:
    static constexpr auto keyPrefix = "libraryPlace.v1.";

    explicit LibraryPlaceMemory(UserDefaults *defaults, QObject *parent = nullptr);

    // The account's kept place; none when nothing was kept or it cannot be read.
    std::optional<Place> load(const QUuid &userID) const;
    // Keeps `place` (without its reference page); the upload page keeps the place before it.
    void save(const QUuid &userID, const Place &place);
    static QString storageKey(const QUuid &userID);

    static QJsonObject encode(const Place &place);
    static std::optional<Place> decode(const QJsonObject &object);

private:
    QPointer<UserDefaults> m_defaults;
};
