#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

class FeedConnection;
struct FeedBinding;
struct RowChange;
struct TableSchema;

// Every binding of every connection, looked up by table and, for a binding that asks for one
// value of a text or uuid column ("user_id=eq.<id>"), by that value: a change is checked only
// against the bindings that may match it, not against every subscriber.
class FeedRecipients
{
public:
    struct Recipient
    {
        FeedConnection *connection;
        size_t channel;
        const FeedBinding *binding;
        size_t order; // bindings in connection, channel and binding order
    };

    void rebuild(const std::vector<std::unique_ptr<FeedConnection>> &connections);
    // The bindings of the change's table that may match it, in order, those of one channel
    // next to each other.
    std::vector<Recipient> candidates(const RowChange &change) const;

private:
    struct TableBindings
    {
        std::vector<Recipient> scanned; // without a filter, or one the value look-up cannot answer
        QHash<int, QHash<QString, std::vector<Recipient>>> byValue; // column → value → bindings
    };

    QHash<const TableSchema *, TableBindings> m_tables;
};
