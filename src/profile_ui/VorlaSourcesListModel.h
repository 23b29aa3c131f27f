#pragma once

#include "VorlaSource.h"

#include <QList>
#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <qqmlintegration.h>

// The title-line texts of the sources card: each row's count in the user's locale, its
// "+3 new" mark (none below one) and its badge.
class VorlaSourcesListModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // A list of VorlaSource, or of maps with VorlaSource's field names.
    Q_PROPERTY(QVariant sources READ sources WRITE setSources NOTIFY sourcesChanged)
    // Rows {id, label, countText, detail, freshText, badge, icon, iconSize, iconImage, opens,
    // actionTitle}; freshText and badge are empty when the row shows none.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY sourcesChanged)

public:
    explicit VorlaSourcesListModel(QObject *parent = nullptr);

    // A whole number with the locale's grouping: 1234 → "1,234" in English.
    static QString countText(qint64 count);
    // "+3 new" from one new item on; empty otherwise.
    static QString freshText(qint64 fresh);

    QVariant sources() const { return QVariant::fromValue(m_sources); }
    void setSources(const QVariant &sources);
    void setSources(const QList<VorlaSource> &sources);
    QVariantList rows() const;

Q_SIGNALS:
    void sourcesChanged();

private:
    QList<VorlaSource> m_sources;
};
