#pragma once

#include "Place.h"

#include <QList>
#include <QObject>
#include <qqmlintegration.h>

#include <optional>

// The main window's back and forward history: the places behind and ahead, the place the
// window showed last, and the place it is being moved back to. While a place is restored the
// window's own changes on the way there are not recorded again; the view model that owns the
// history applies the places and reports each place it settles on.
class LibraryHistory : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The library view model owns its history")

    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY changed)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY changed)

public:
    using QObject::QObject;

    const QList<Place> &backStack() const { return m_backStack; }
    const QList<Place> &forwardStack() const { return m_forwardStack; }
    const std::optional<Place> &lastPlace() const { return m_lastPlace; }
    const std::optional<Place> &restoringPlace() const { return m_restoringPlace; }
    bool canGoBack() const { return !m_backStack.isEmpty(); }
    bool canGoForward() const { return !m_forwardStack.isEmpty(); }

    // The window settled on `place`: the place before goes on the back stack (the forward
    // stack is cleared). The upload page is never recorded; while a place is restored, only
    // reaching it counts (it ends the restore).
    void record(const Place &place);
    // One step back or forward: the place to restore, now the last place; none at the end.
    std::optional<Place> stepBack();
    std::optional<Place> stepForward();
    // The window is moving to `place` / has had the time to settle there.
    void startRestoring(const Place &place);
    void finishRestoring(const Place &place);

Q_SIGNALS:
    void changed();

private:
    // Takes the newest place of `from`; the last place goes on `to`.
    std::optional<Place> step(QList<Place> &from, QList<Place> &to);

    QList<Place> m_backStack;
    QList<Place> m_forwardStack;
    std::optional<Place> m_lastPlace;
    std::optional<Place> m_restoringPlace;
};
