#include "JudgmentHistoryFilterModel.h"

#include "JudgmentStore.h"
#include "JudgmentVerdict.h"
#include "SearchFold.h"

JudgmentHistoryFilterModel::JudgmentHistoryFilterModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

QString JudgmentHistoryFilterModel::displayName(const JudgmentRecord &record)
{
    if (record.sample && record.sample->name)
        return *record.sample->name;
    return QStringLiteral("Design no longer available");
}

bool JudgmentHistoryFilterModel::matches(const JudgmentRecord &record, const QString &foldedSearch)
{
    if (foldedSearch.isEmpty())
        return true;
    return SearchFold::folded(displayName(record)).contains(foldedSearch)
        || SearchFold::folded(record.judgmentInsight.value_or(QString())).contains(foldedSearch);
}

void JudgmentHistoryFilterModel::setStore(JudgmentStore *store)
{
    if (store == m_store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) {
        connect(m_store, &JudgmentStore::historyChanged, this, [this] { setRecords(m_store->history()); });
        setRecords(m_store->history());
    }
    Q_EMIT storeChanged();
}

void JudgmentHistoryFilterModel::setRecords(QList<JudgmentRecord> records)
{
    m_records = std::move(records);
    m_foldedTexts.clear();
    m_foldedTexts.reserve(m_records.size());
    for (const JudgmentRecord &record : std::as_const(m_records))
        m_foldedTexts.append({SearchFold::folded(displayName(record)),
                              SearchFold::folded(record.judgmentInsight.value_or(QString()))});
    refilter();
}

void JudgmentHistoryFilterModel::setSearch(const QString &search)
{
    if (search == m_search)
        return;
    m_search = search;
    Q_EMIT searchChanged();
    refilter();
}

const JudgmentRecord *JudgmentHistoryFilterModel::recordAt(int row) const
{
    return row >= 0 && row < m_visible.size() ? &m_records[m_visible[row]] : nullptr;
}

void JudgmentHistoryFilterModel::refilter()
{
    const QString folded = SearchFold::folded(m_search);
    QList<qsizetype> visible;
    visible.reserve(m_records.size());
    for (qsizetype i = 0; i < m_records.size(); ++i) {
        const auto &[name, insight] = m_foldedTexts[i];
        if (folded.isEmpty() || name.contains(folded) || insight.contains(folded))
            visible.append(i);
    }
    beginResetModel();
    m_visible = std::move(visible);
    endResetModel();
    Q_EMIT countChanged();
}

int JudgmentHistoryFilterModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant JudgmentHistoryFilterModel::data(const QModelIndex &index, int role) const
{
    const JudgmentRecord *record = recordAt(index.row());
    if (!record || index.parent().isValid())
        return {};
    switch (role) {
    case RecordIDRole:
        return record->id.toString(QUuid::WithoutBraces);
    case Qt::DisplayRole:
    case NameRole:
        return displayName(*record);
    case InsightRole:
        return record->judgmentInsight.value_or(pendingInsight);
    case StartedAtRole:
        return record->startedAt;
    case VerdictLabelRole:
        return record->verdict ? JudgmentVerdicts::label(*record->verdict) : QString();
    case ScreenshotPathRole: {
        const std::optional<JudgmentDesign> design = record->sample ? record->sample->design() : std::nullopt;
        return design ? design->screenshotPath : QString();
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> JudgmentHistoryFilterModel::roleNames() const
{
    return {{RecordIDRole, "recordID"},   {NameRole, "name"},
            {InsightRole, "insight"},     {StartedAtRole, "startedAt"},
            {VerdictLabelRole, "verdictLabel"}, {ScreenshotPathRole, "screenshotPath"}};
}
