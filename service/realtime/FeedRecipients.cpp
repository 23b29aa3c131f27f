#include "FeedRecipients.h"

#include "FeedBinding.h"
#include "FeedConnection.h"
#include "RowChange.h"

void FeedRecipients::rebuild(const std::vector<std::unique_ptr<FeedConnection>> &connections)
{
    m_tables.clear();
    size_t order = 0;
    for (const auto &connection : connections) {
        const auto &channels = connection->channels();
        for (size_t c = 0; c < channels.size(); ++c) {
            for (const FeedBinding &binding : channels[c].bindings) {
                const Recipient recipient{connection.get(), c, &binding, order++};
                TableBindings &table = m_tables[binding.tableSchema];
                const QString key = binding.equalityKey();
                if (key.isEmpty())
                    table.scanned.push_back(recipient);
                else
                    table.byValue[binding.column][key].push_back(recipient);
            }
        }
    }
}

std::vector<FeedRecipients::Recipient> FeedRecipients::candidates(const RowChange &change) const
{
    const auto table = m_tables.constFind(change.table);
    if (table == m_tables.constEnd())
        return {};
    std::vector<Recipient> found = table->scanned;
    const QVariantList &row = change.values();
    int sources = found.empty() ? 0 : 1;
    for (auto column = table->byValue.constBegin(); column != table->byValue.constEnd(); ++column) {
        const QVariant value = row.value(column.key());
        if (value.isNull())
            continue;
        const auto bindings = column->constFind(value.toString());
        if (bindings == column->constEnd())
            continue;
        found.insert(found.end(), bindings->begin(), bindings->end());
        ++sources;
    }
    if (sources > 1)
        std::sort(found.begin(), found.end(), [](const Recipient &a, const Recipient &b) { return a.order < b.order; });
    return found;
}
