#include "LibraryEntry.h"

#include "UuidText.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

static_assert(sizeof(LibraryEntry) == sizeof(void *), "an entry is one pointer: see m_shared");

namespace {

// A date as a number that orders like the date; an invalid date comes before every other.
qint64 dateKey(const QDateTime &date)
{
    return date.isValid() ? date.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

// Orders like the canonical upper-case text of the id: the text is the bytes of the id in
// hexadecimal, most significant first, so comparing the bytes compares the text.
struct IdKey
{
    quint64 high = 0;
    quint64 low = 0;

    explicit IdKey(const QUuid &id)
        : high((quint64(id.data1) << 32) | (quint64(id.data2) << 16) | id.data3)
    {
        for (uchar byte : id.data4)
            low = (low << 8) | byte;
    }
    friend auto operator<=>(const IdKey &, const IdKey &) = default;
};

// The positions 0..count-1 stably sorted by `before`, then applied to `items`. A list that
// shares its items with another (a copy of the pane's list) gets one new block, filled from the
// shared one; a list of its own is put in order where it is. Copying a shared list before
// moving its items into a second new block cost two blocks of fresh memory per sort, and with
// 5,000 designs touching that memory took most of the sort.
template<typename T, typename Before>
void stableSortBy(QList<T> &items, Before before)
{
    std::vector<qsizetype> order(size_t(items.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), before);
    if (!items.isDetached()) {
        QList<T> sorted;
        sorted.reserve(items.size());
        for (qsizetype index : order)
            sorted.append(std::as_const(items)[index]);
        items = std::move(sorted);
        return;
    }
    // Each cycle of the order is followed once: position `at` takes the item from
    // order[at], whose place then takes the item from order[order[at]], and so on.
    for (size_t start = 0; start < order.size(); ++start) {
        if (order[start] < 0 || order[start] == qsizetype(start))
            continue;
        T first = std::move(items[qsizetype(start)]);
        size_t at = start;
        while (order[at] != qsizetype(start)) {
            const size_t from = size_t(order[at]);
            items[qsizetype(at)] = std::move(items[qsizetype(from)]);
            order[at] = -1;
            at = from;
        }
        items[qsizetype(at)] = std::move(first);
        order[at] = -1;
    }
}

template<typename T, typename Name>
void sortByName(QList<T> &items, const QCollator &collator, bool ascending, Name name)
{
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(items.size()));
    for (const T &item : std::as_const(items))
        keys.push_back(collator.sortKey(name(item)));
    stableSortBy(items, [&keys, ascending](qsizetype a, qsizetype b) {
        const int compared = keys[size_t(a)].compare(keys[size_t(b)]);
        return ascending ? compared < 0 : compared > 0;
    });
}

// The user's locale, except for the plain C one (LANG=C.UTF-8, common on minimal desktops and
// in containers), under which Qt's collator compares code points whatever its options say:
// there names follow English rules, so that case is ignored and numbers count by value in
// every locale.
QLocale fileNameLocale()
{
    const QLocale locale;
    return locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : locale;
}

QCollator fileNameCollator()
{
    QCollator collator{fileNameLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    return collator;
}

} // namespace

LibraryEntry::LibraryEntry(Payload payload)
    : m_shared(new Shared(std::move(payload)))
{
}

const LibraryEntry::Payload &LibraryEntry::payload() const
{
    // A default-made entry is an empty own design.
    static const Payload empty{Sample{}};
    return m_shared ? m_shared->payload : empty;
}

LibraryEntry LibraryEntry::owned(Sample sample)
{
    return LibraryEntry(std::move(sample));
}

LibraryEntry LibraryEntry::saved(SavedSample save)
{
    return LibraryEntry(std::move(save));
}

QUuid LibraryEntry::id() const
{
    if (const Sample *own = sample())
        return own->id;
    return std::get<SavedSample>(payload()).saveID;
}

QString LibraryEntry::name() const
{
    if (const Sample *own = sample())
        return own->name;
    return std::get<SavedSample>(payload()).name;
}

QDateTime LibraryEntry::date() const
{
    if (const Sample *own = sample())
        return own->createdAt;
    return std::get<SavedSample>(payload()).savedAt;
}

bool LibraryEntry::isSelected(const Selection &selection) const
{
    const std::optional<QUuid> &selected = isOwned() ? selection.sampleID : selection.bookmarkedID;
    return selected == id();
}

LibraryEntry::Selection LibraryEntry::selection() const
{
    if (isOwned())
        return {.sampleID = id(), .bookmarkedID = std::nullopt};
    return {.sampleID = std::nullopt, .bookmarkedID = id()};
}

QList<LibraryEntry> LibraryEntry::entries(const QList<Sample> &samples, const QList<SavedSample> &saves)
{
    QList<LibraryEntry> out;
    out.reserve(samples.size() + saves.size());
    for (const Sample &sample : samples)
        out.append(owned(sample));
    for (const SavedSample &save : saves)
        out.append(saved(save));
    return out;
}

void LibraryEntry::sort(QList<LibraryEntry> &entries, SortOrder::Value order)
{
    if (order == SortOrder::nameAZ || order == SortOrder::nameZA) {
        sortByName(entries, fileNameCollator(), order == SortOrder::nameAZ,
                   [](const LibraryEntry &entry) { return entry.name(); });
        return;
    }
    struct Key
    {
        qint64 date;
        IdKey id;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(entries.size()));
    for (const LibraryEntry &entry : std::as_const(entries))
        keys.push_back({dateKey(entry.date()), IdKey(entry.id())});
    const bool newest = order == SortOrder::dateNewest;
    stableSortBy(entries, [&keys, newest](qsizetype a, qsizetype b) {
        const Key &l = keys[size_t(a)];
        const Key &r = keys[size_t(b)];
        if (l.date != r.date)
            return newest ? l.date > r.date : l.date < r.date;
        return l.id < r.id;
    });
}

void LibraryEntry::sortSamples(QList<Sample> &samples, SortOrder::Value order)
{
    if (order == SortOrder::nameAZ || order == SortOrder::nameZA) {
        sortByName(samples, QCollator{QLocale()}, order == SortOrder::nameAZ, [](const Sample &sample) { return sample.name; });
        return;
    }
    std::vector<qint64> keys;
    keys.reserve(size_t(samples.size()));
    for (const Sample &sample : std::as_const(samples))
        keys.push_back(dateKey(sample.createdAt));
    const bool newest = order == SortOrder::dateNewest;
    stableSortBy(samples, [&keys, newest](qsizetype a, qsizetype b) {
        return newest ? keys[size_t(a)] > keys[size_t(b)] : keys[size_t(a)] < keys[size_t(b)];
    });
}

QString LibraryEntry::idText() const
{
    return UuidText::upper(id());
}

Sample LibraryEntry::sampleOrEmpty() const
{
    const Sample *own = sample();
    return own ? *own : Sample{};
}

SavedSample LibraryEntry::savedSampleOrEmpty() const
{
    const SavedSample *save = savedSample();
    return save ? *save : SavedSample{};
}
