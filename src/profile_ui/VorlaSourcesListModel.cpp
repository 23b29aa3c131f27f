#include "VorlaSourcesListModel.h"

#include <QLocale>

VorlaSourcesListModel::VorlaSourcesListModel(QObject *parent)
    : QObject(parent)
{
}

QString VorlaSourcesListModel::countText(qint64 count)
{
    return QLocale().toString(count);
}

QString VorlaSourcesListModel::freshText(qint64 fresh)
{
    return fresh >= 1 ? tr("+%1 new").arg(fresh) : QString();
}

void VorlaSourcesListModel::setSources(const QVariant &sources)
{
    if (sources.metaType() == QMetaType::fromType<QList<VorlaSource>>()) {
        setSources(sources.value<QList<VorlaSource>>());
        return;
    }
    QList<VorlaSource> list;
    for (const QVariant &item : sources.toList()) {
        if (item.metaType() == QMetaType::fromType<VorlaSource>())
            list.append(item.value<VorlaSource>());
        else
            list.append(VorlaSource::fromVariant(item.toMap()));
    }
    setSources(list);
}

void VorlaSourcesListModel::setSources(const QList<VorlaSource> &sources)
{
    if (sources == m_sources)
        return;
    m_sources = sources;
    Q_EMIT sourcesChanged();
}

QVariantList VorlaSourcesListModel::rows() const
{
    QVariantList rows;
    for (const VorlaSource &source : m_sources) {
        rows.append(QVariantMap{
            {QStringLiteral("id"), source.id},
            {QStringLiteral("label"), source.label},
            {QStringLiteral("countText"), countText(source.count)},
            {QStringLiteral("detail"), source.detail},
            {QStringLiteral("freshText"), freshText(source.fresh)},
            {QStringLiteral("badge"), source.badge.value_or(QString())},
            {QStringLiteral("icon"), source.icon},
            {QStringLiteral("iconSize"), source.iconSize},
            {QStringLiteral("iconImage"), source.iconImage},
            {QStringLiteral("opens"), source.opens},
            {QStringLiteral("actionTitle"), source.actionTitle},
        });
    }
    return rows;
}
