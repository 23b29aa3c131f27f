#pragma once

#include <QAbstractItemModel>
#include <QObject>
#include <QVariantMap>
#include <qqmlintegration.h>

class VorlaTimelineRowList;

// One month of the timeline as the month view reads it: the fields of its row (see
// VorlaTimelineModel::monthRow) as typed properties and each of its lists as an item model, so
// that a month made while the page scrolls binds to C++ values instead of JavaScript copies of
// nested maps (each read of which made new objects for the garbage collector).
class VorlaTimelineMonthRow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A month row comes from VorlaTimelineModel.monthRows.")
    Q_PROPERTY(QString label READ label CONSTANT FINAL)
    Q_PROPERTY(bool quiet READ isQuiet CONSTANT FINAL)
    Q_PROPERTY(bool topRow READ isTopRow CONSTANT FINAL)
    Q_PROPERTY(QString countsLine READ countsLine CONSTANT FINAL)
    // Rows {id, current, title, headline, change, learnedHeading, learnedLines, learnedMore}.
    Q_PROPERTY(QAbstractItemModel *versions READ versions CONSTANT FINAL)
    // Rows {id, quote, date, line, hasDesign, design}.
    Q_PROPERTY(QAbstractItemModel *notes READ notes CONSTANT FINAL)
    Q_PROPERTY(int noteCount READ noteCount CONSTANT FINAL)
    // VorlaEvidence values, as `modelData`.
    Q_PROPERTY(QAbstractItemModel *evidence READ evidence CONSTANT FINAL)
    Q_PROPERTY(int evidenceCount READ evidenceCount CONSTANT FINAL)
    Q_PROPERTY(QAbstractItemModel *liked READ liked CONSTANT FINAL)
    Q_PROPERTY(int likedCount READ likedCount CONSTANT FINAL)
    // Rows {title, from, to}.
    Q_PROPERTY(QAbstractItemModel *moves READ moves CONSTANT FINAL)
    Q_PROPERTY(int moveCount READ moveCount CONSTANT FINAL)
    // Rows {text, isNew}.
    Q_PROPERTY(QAbstractItemModel *tags READ tags CONSTANT FINAL)
    Q_PROPERTY(int tagCount READ tagCount CONSTANT FINAL)
    // Rows {text, color}.
    Q_PROPERTY(QAbstractItemModel *swatches READ swatches CONSTANT FINAL)
    Q_PROPERTY(int swatchCount READ swatchCount CONSTANT FINAL)
    Q_PROPERTY(bool recurring READ isRecurring CONSTANT FINAL)
    Q_PROPERTY(QString dropped READ dropped CONSTANT FINAL)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT FINAL)

public:
    explicit VorlaTimelineMonthRow(const QVariantMap &row, QObject *parent = nullptr);

    // The row the month was made from.
    const QVariantMap &row() const { return m_row; }

    QString label() const;
    bool isQuiet() const;
    bool isTopRow() const;
    QString countsLine() const;
    QAbstractItemModel *versions() const;
    QAbstractItemModel *notes() const;
    int noteCount() const;
    QAbstractItemModel *evidence() const;
    int evidenceCount() const;
    QAbstractItemModel *liked() const;
    int likedCount() const;
    QAbstractItemModel *moves() const;
    int moveCount() const;
    QAbstractItemModel *tags() const;
    int tagCount() const;
    QAbstractItemModel *swatches() const;
    int swatchCount() const;
    bool isRecurring() const;
    QString dropped() const;
    QString emptyText() const;

private:
    QString text(const QString &field) const;

    QVariantMap m_row;
    VorlaTimelineRowList *m_versions;
    VorlaTimelineRowList *m_notes;
    VorlaTimelineRowList *m_evidence;
    VorlaTimelineRowList *m_liked;
    VorlaTimelineRowList *m_moves;
    VorlaTimelineRowList *m_tags;
    VorlaTimelineRowList *m_swatches;
};
