#include "FrameWorkWindow.h"

#include <algorithm>

FrameWorkWindow::FrameWorkWindow(qint64 intervalNs, qint64 budgetNs)
    : m_interval(intervalNs)
    , m_budget(budgetNs)
{
}

void FrameWorkWindow::add(qint64 start, qint64 end)
{
    if (!m_spans.isEmpty())
        start = std::max(start, m_spans.last().end);
    if (end <= start)
        return;
    while (!m_spans.isEmpty() && m_spans.first().end <= end - m_interval)
        m_spans.removeFirst();
    m_spans.append({start, end});
}

qint64 FrameWorkWindow::workBefore(qint64 now) const
{
    const qint64 from = now - m_interval;
    qint64 work = 0;
    for (const Span &span : m_spans)
        work += std::max<qint64>(0, std::min(span.end, now) - std::max(span.start, from));
    return work;
}

qint64 FrameWorkWindow::room(qint64 now, qint64 following) const
{
    // Work of length u from `now` on lies in the stretch that ends with it together with the
    // part of the past that stretch still covers. As u grows the stretch's start moves over the
    // past: across a gap the stretch holds more (what comes in stays), across past work it holds
    // as much (what comes in replaces what leaves). The room is the u where it reaches the budget.
    qint64 held = workBefore(now);
    if (held > m_budget)
        return 0;
    qint64 length = 0;
    qint64 at = now - m_interval;
    for (const Span &span : m_spans) {
        const qint64 start = std::max(span.start, at);
        const qint64 end = std::min(span.end, now);
        if (end <= start)
            continue;
        const qint64 gap = start - at;
        if (held + gap > m_budget)
            return std::max<qint64>(0, length + m_budget - held - following);
        held += gap;
        length += gap + (end - start);
        at = end;
    }
    return std::max<qint64>(0, length + m_budget - held - following);
}
