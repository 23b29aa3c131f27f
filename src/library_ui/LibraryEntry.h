#pragma once

#include "Sample.h"
#include "SavedSample.h"
#include "SortOrder.h"

#include <QDateTime>
#include <QList>
#include <QSharedData>
#include <QUuid>
#include <qqmlintegration.h>

#include <optional>
#include <variant>

// One item of the library's All Saves list: one of the user's own designs or a save of
// another person's design. Views read it as the QML value type `libraryEntry`.
class LibraryEntry
{
    Q_GADGET
    QML_VALUE_TYPE(libraryEntry)
    Q_PROPERTY(QString id READ idText FINAL)
    Q_PROPERTY(QString name READ name FINAL)
    Q_PROPERTY(QDateTime date READ date FINAL)
    Q_PROPERTY(bool isOwned READ isOwned FINAL)
    Q_PROPERTY(Sample sample READ sampleOrEmpty FINAL)
    Q_PROPERTY(SavedSample savedSample READ savedSampleOrEmpty FINAL)

public:
    // What the pane has selected: an own design, a save, both or neither.
    struct Selection
    {
        std::optional<QUuid> sampleID;
        std::optional<QUuid> bookmarkedID;
        friend bool operator==(const Selection &, const Selection &) = default;
    };

    LibraryEntry() = default;
    static LibraryEntry owned(Sample sample);
    static LibraryEntry saved(SavedSample save);

    bool isOwned() const { return std::holds_alternative<Sample>(payload()); }
    const Sample *sample() const { return std::get_if<Sample>(&payload()); }
    const SavedSample *savedSample() const { return std::get_if<SavedSample>(&payload()); }

    // An own design's id, a save's saveID (not the saved design's id).
    QUuid id() const;
    QString name() const;
    // An own design's creation, a save's saving.
    QDateTime date() const;

    // The entry's id equals the selection that belongs to its kind.
    bool isSelected(const Selection &selection) const;
    // What a click on the entry leaves: its own kind selected, the other kind cleared.
    Selection selection() const;

    // The own designs, then the saves, each in the given order.
    static QList<LibraryEntry> entries(const QList<Sample> &samples, const QList<SavedSample> &saves);

    // Stable sorts: entries that compare equal keep their order.
    //   dates: newest or oldest first; equal dates by the upper-case id text, ascending in
    //     both orders;
    //   names: the locale's comparison of file names (case-insensitive, runs of digits by
    //     value: "Item 2" before "Item 10"; English rules under the C locale), no tie-break.
    static void sort(QList<LibraryEntry> &entries, SortOrder::Value order);
    //   dates: creation, newest or oldest first, no tie-break;
    //   names: the locale's default comparison (case-sensitive, digits as characters:
    //     "Item 10" before "Item 2"), no tie-break.
    static void sortSamples(QList<Sample> &samples, SortOrder::Value order);

    friend bool operator==(const LibraryEntry &a, const LibraryEntry &b) { return a.payload() == b.payload(); }

private:
    using Payload = std::variant<Sample, SavedSample>;
    explicit LibraryEntry(Payload payload);
    const Payload &payload() const;

    QString idText() const;
    Sample sampleOrEmpty() const;
    SavedSample savedSampleOrEmpty() const;

    struct Shared : QSharedData
    {
        explicit Shared(Payload value)
            : payload(std::move(value))
        {
        }
        const Payload payload;
    };
    // Shared and never changed: a design or save is a few kilobytes, and sorting moves
    // entries around. One pointer wide, so that a list of 10,000 entries takes 80 KB: a sort
    // that makes a new list of a shared one then gets its block from the heap, where a block
    // over 128 KB would be mapped fresh from the system each time and cost a page fault per
    // 4 KB touched, which on a busy machine took most of the sort.
    QExplicitlySharedDataPointer<const Shared> m_shared;
};
