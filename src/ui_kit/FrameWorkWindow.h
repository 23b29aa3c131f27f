#pragma once

#include <QList>
#include <QtGlobal>

// The work one thread did over the last `interval`, as spans of time on one clock (in
// nanoseconds), and how much more it may do from a given moment so that no stretch of
// `interval` holds more than `budget` of work, counting work known to follow at once (the draw
// that shows what was made). A stretch is any span of that length, wherever it begins: work
// done in the middle of one frame and at the start of the next counts together.
class FrameWorkWindow
{
public:
    FrameWorkWindow(qint64 intervalNs, qint64 budgetNs);

    // Work from `start` to `end`. Spans come in the order they end; the part of one that
    // overlaps the span before counts once. Work an interval old is forgotten.
    void add(qint64 start, qint64 end);

    // The work in the stretch that ends at `now`.
    qint64 workBefore(qint64 now) const;

    // How long work may run from `now` on and be followed at once by `following` more, with no
    // stretch holding more than the budget; 0 when what is done already leaves no room.
    qint64 room(qint64 now, qint64 following) const;

private:
    struct Span
    {
        qint64 start = 0;
        qint64 end = 0;
    };

    qint64 m_interval;
    qint64 m_budget;
    QList<Span> m_spans;
};
