#pragma once

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

// The discover feed of one main window: its query, the submitted query and the motion-only
// filter. The main window creates one and resets it when the account changes.
//
// The feed itself arrives with the discover work; until then the store keeps its filters.
class DiscoverStore : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main window creates the discover store")
    Q_PROPERTY(bool motionOnly READ motionOnly WRITE setMotionOnly NOTIFY motionOnlyChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QString submittedQuery READ submittedQuery WRITE setSubmittedQuery NOTIFY submittedQueryChanged)

public:
    explicit DiscoverStore(QObject *parent = nullptr);

    // Each setter notifies only of a change.
    bool motionOnly() const { return m_motionOnly; }
    void setMotionOnly(bool motionOnly);
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    QString submittedQuery() const { return m_submittedQuery; }
    void setSubmittedQuery(const QString &query);

    // Loads already under way belong to an older generation once this grows.
    quint64 generation() const { return m_generation; }
    // Starts a new generation and forgets what was loaded (account change).
    Q_INVOKABLE void reset();

Q_SIGNALS:
    void motionOnlyChanged();
    void queryChanged();
    void submittedQueryChanged();

private:
    bool m_motionOnly = false;
    QString m_query;
    QString m_submittedQuery;
    quint64 m_generation = 0;
};
