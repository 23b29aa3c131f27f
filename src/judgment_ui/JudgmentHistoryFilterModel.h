#pragma once

#include "JudgmentRecord.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "JudgmentStore.h"

// The history tab's rows: the store's past judgments in its order, filtered by the search text.
// A record passes when the search is empty (spaces are a search) or its display name or its
// insight holds the search, case and accents folded; the "Summary pending" stand-in, the
// verdict and the date are not searched.
class JudgmentHistoryFilterModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(JudgmentStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY countChanged)

public:
    enum Role {
        RecordIDRole = Qt::UserRole + 1,
        NameRole,
        InsightRole,
        StartedAtRole,
        VerdictLabelRole,
        ScreenshotPathRole,
    };
    Q_ENUM(Role)

    static inline const QString pendingInsight = QStringLiteral("Summary pending");

    explicit JudgmentHistoryFilterModel(QObject *parent = nullptr);

    // "Design no longer available" without a sample or its name.
    static QString displayName(const JudgmentRecord &record);
    // `foldedSearch` as SearchFold gives it; an empty search passes every record.
    static bool matches(const JudgmentRecord &record, const QString &foldedSearch);

    JudgmentStore *store() const { return m_store; }
    void setStore(JudgmentStore *store);
    // The records to filter (the store's history when a store is set).
    void setRecords(QList<JudgmentRecord> records);
    const QString &search() const { return m_search; }
    void setSearch(const QString &search);
    int count() const { return int(m_visible.size()); }
    int totalCount() const { return int(m_records.size()); }
    // The record of a visible row.
    const JudgmentRecord *recordAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void storeChanged();
    void searchChanged();
    void countChanged();

private:
    void refilter();

    QPointer<JudgmentStore> m_store;
    QList<JudgmentRecord> m_records;
    QList<std::pair<QString, QString>> m_foldedTexts; // per record: its name and insight, folded
    QList<qsizetype> m_visible;
    QString m_search;
};
