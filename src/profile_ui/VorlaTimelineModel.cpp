#include "VorlaTimelineModel.h"

#include "Color.h"
#include "GridListSource.h"
#include "ProfileValueLists.h"
#include "RelativeDateFormatter.h"
#include "VorlaTextRuns.h"
#include "VorlaTimelineMonthRow.h"

#include <algorithm>
#include <utility>

VorlaTimelineModel::VorlaTimelineModel(QObject *parent)
    : QObject(parent)
    , m_monthRows(new GridListSource(this))
{
}

void VorlaTimelineModel::setHistory(const QVariant &history)
{
    setHistory(history.metaType() == QMetaType::fromType<VorlaHistory>() ? history.value<VorlaHistory>()
                                                                         : VorlaHistory());
}

void VorlaTimelineModel::setHistory(const VorlaHistory &history)
{
    m_history = history;
    update();
}

void VorlaTimelineModel::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    update();
}

void VorlaTimelineModel::setQuoteColor(const QColor &color)
{
    if (color == m_quoteColor)
        return;
    m_quoteColor = color;
    update();
}

void VorlaTimelineModel::setDateColor(const QColor &color)
{
    if (color == m_dateColor)
        return;
    m_dateColor = color;
    update();
}

void VorlaTimelineModel::classBegin()
{
    m_settingUp = true;
}

void VorlaTimelineModel::componentComplete()
{
    m_settingUp = false;
    update();
}

void VorlaTimelineModel::update()
{
    if (m_settingUp)
        return;
    const QVariantList rows = months();
    QList<VorlaTimelineMonthRow *> objects;
    QVariantList values;
    objects.reserve(rows.size());
    values.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QVariantMap row = rows.at(i).toMap();
        VorlaTimelineMonthRow *object = i < m_monthObjects.size() && m_monthObjects.at(i)->row() == row
                                            ? m_monthObjects.at(i)
                                            : new VorlaTimelineMonthRow(row, this);
        objects.append(object);
        values.append(QVariant::fromValue(object));
    }
    const QList<VorlaTimelineMonthRow *> before = std::exchange(m_monthObjects, objects);
    m_monthRows->setValues(values);
    // A month view may still hold a row it was told of just now; it lets go of it once events run.
    for (VorlaTimelineMonthRow *object : before) {
        if (!m_monthObjects.contains(object))
            object->deleteLater();
    }
    Q_EMIT changed();
}

QAbstractItemModel *VorlaTimelineModel::monthRows() const
{
    return m_monthRows;
}

QList<VorlaHistory::Month> VorlaTimelineModel::listedMonths() const
{
    QList<VorlaHistory::Month> listed;
    std::copy_if(m_history.months.cbegin(), m_history.months.cend(), std::back_inserter(listed),
                 [](const VorlaHistory::Month &month) { return month.detail.has_value(); });
    return listed;
}

QList<VorlaHistory::Month> VorlaTimelineModel::shownMonths() const
{
    const QList<VorlaHistory::Month> listed = listedMonths();
    return m_expanded ? listed : listed.mid(0, collapsedMonths);
}

bool VorlaTimelineModel::showsEarlierButton() const
{
    return !m_expanded && listedMonths().size() > collapsedMonths;
}

QString VorlaTimelineModel::earlierText() const
{
    return earlierText(std::max<qsizetype>(0, listedMonths().size() - collapsedMonths), m_locale);
}

std::optional<QUuid> VorlaTimelineModel::currentVersionID(const QList<VorlaHistory::Month> &listed)
{
    for (const VorlaHistory::Month &month : listed) {
        if (month.detail && !month.detail->versions.isEmpty())
            return month.detail->versions.first().id;
    }
    return std::nullopt;
}

QVariantList VorlaTimelineModel::months() const
{
    const QList<VorlaHistory::Month> listed = listedMonths();
    const std::optional<QUuid> current = currentVersionID(listed);
    const qsizetype shown = m_expanded ? listed.size() : std::min<qsizetype>(listed.size(), collapsedMonths);
    QVariantList rows;
    rows.reserve(shown);
    for (qsizetype i = 0; i < shown; ++i)
        rows.append(monthRow(listed.at(i), int(i), current));
    return rows;
}

// MARK: Wording

QString VorlaTimelineModel::counted(qint64 count, const QString &word, const QLocale &locale)
{
    return locale.toString(count) + QLatin1Char(' ') + word + (count == 1 ? QString() : QStringLiteral("s"));
}

QString VorlaTimelineModel::sinceLine(const VorlaHistory &history, const QLocale &locale)
{
    if (!history.since)
        return QString();
    const QString separator = QStringLiteral(" · ");
    return QStringLiteral("Since ") + *history.since + separator
           + counted(history.versionCount, QStringLiteral("profile version"), locale) + separator
           + counted(history.swipeCount, QStringLiteral("swipe"), locale);
}

QString VorlaTimelineModel::countsLine(const VorlaHistory::Counts &counts, const QLocale &locale)
{
    QStringList parts;
    const std::pair<int, QString> all[] = {{counts.references, QStringLiteral("design")},
                                           {counts.swipes, QStringLiteral("swipe")},
                                           {counts.notes, QStringLiteral("note")},
                                           {counts.versions, QStringLiteral("profile update")}};
    for (const auto &[count, word] : all) {
        if (count >= 1)
            parts.append(counted(count, word, locale));
    }
    return parts.join(QStringLiteral(" · "));
}

QString VorlaTimelineModel::emptyMonthText(int swipes, const QLocale &locale)
{
    if (swipes < 1)
        return QStringLiteral("Not much saved this month.");
    return QStringLiteral("You trained your vorla with ") + counted(swipes, QStringLiteral("swipe"), locale)
           + QLatin1Char('.');
}

QString VorlaTimelineModel::versionTitle(const VorlaHistory::Version &version, bool current, const QString &shortDate)
{
    QString title = current ? QStringLiteral("Your current profile") : QStringLiteral("Profile");
    title += QStringLiteral(", written ") + shortDate;
    if (current && !version.change)
        title += QStringLiteral(" · shown at the top of this page");
    return title;
}

QString VorlaTimelineModel::learnedHeading(qsizetype count)
{
    const QString what = count == 1 ? QStringLiteral("something") : QString::number(count) + QStringLiteral(" things");
    return QStringLiteral("Learned from ") + what + QStringLiteral(" you told Vorla");
}

QString VorlaTimelineModel::learnedMore(qsizetype count)
{
    if (count <= learnedLinesShown)
        return QString();
    return QStringLiteral("and ") + QString::number(count - learnedLinesShown) + QStringLiteral(" more");
}

QString VorlaTimelineModel::earlierText(qsizetype hidden, const QLocale &locale)
{
    return QStringLiteral("Show ") + counted(hidden, QStringLiteral("earlier month"), locale);
}

QString VorlaTimelineModel::noteLine(const QString &quote, const QString &date, const QColor &quoteColor,
                                     const QColor &dateColor)
{
    const QVariantList quoteRun{QVariant(QVariantList{quote, quoteColor})};
    const QVariantList dateRun{QVariant(QVariantList{date, dateColor})};
    return VorlaTextRuns::styled(quoteRun) + QStringLiteral("&nbsp;&nbsp;<small>") + VorlaTextRuns::styled(dateRun)
           + QStringLiteral("</small>");
}

bool VorlaTimelineModel::isNewTag(const QString &tag, const QSet<QString> &added)
{
    return added.contains(tag.toLower());
}

QString VorlaTimelineModel::shortDate(const QDateTime &date) const
{
    return RelativeDateFormatter(Clock::system(), m_locale).shortDate(date);
}

// MARK: Rows

QVariantMap VorlaTimelineModel::versionRow(const VorlaHistory::Version &version, bool current) const
{
    QStringList learned;
    for (const QString &entry : version.learnedFrom.mid(0, learnedLinesShown))
        learned.append(QStringLiteral("“") + entry + QStringLiteral("”"));
    return {
        {QStringLiteral("id"), version.id.toString(QUuid::WithoutBraces)},
        {QStringLiteral("current"), current},
        {QStringLiteral("title"), versionTitle(version, current, shortDate(version.generatedAt))},
        {QStringLiteral("headline"), current ? QString() : version.headline},
        {QStringLiteral("change"), version.change.value_or(QString())},
        {QStringLiteral("learnedHeading"), version.learnedFrom.isEmpty() ? QString() : learnedHeading(version.learnedFrom.size())},
        {QStringLiteral("learnedLines"), learned},
        {QStringLiteral("learnedMore"), learnedMore(version.learnedFrom.size())},
    };
}

QVariantMap VorlaTimelineModel::monthRow(const VorlaHistory::Month &month, int position,
                                         const std::optional<QUuid> &current) const
{
    const VorlaHistory::Detail detail = month.detail.value_or(VorlaHistory::Detail());
    QVariantList versions;
    for (const VorlaHistory::Version &version : detail.versions)
        versions.append(versionRow(version, current && version.id == *current));
    QVariantList notes;
    for (const VorlaHistory::Note &note : detail.notes) {
        const QString quote = QStringLiteral("“") + note.body + QStringLiteral("”");
        const QString date = shortDate(note.at);
        notes.append(QVariantMap{
            {QStringLiteral("id"), note.id.toString(QUuid::WithoutBraces)},
            {QStringLiteral("quote"), quote},
            {QStringLiteral("date"), date},
            {QStringLiteral("line"), noteLine(quote, date, m_quoteColor, m_dateColor)},
            {QStringLiteral("hasDesign"), note.design.has_value()},
            {QStringLiteral("design"), note.design ? QVariant::fromValue(*note.design) : QVariant()},
        });
    }
    QVariantList moves;
    for (const VorlaHistory::Move &move : detail.moves)
        moves.append(QVariantMap{{QStringLiteral("title"), move.title},
                                 {QStringLiteral("from"), move.from},
                                 {QStringLiteral("to"), move.to}});
    QVariantList tags;
    for (const QString &tag : detail.tags)
        tags.append(QVariantMap{{QStringLiteral("text"), tag}, {QStringLiteral("isNew"), isNewTag(tag, detail.added)}});
    QVariantList swatches;
    for (const QString &swatch : detail.swatches)
        swatches.append(QVariantMap{{QStringLiteral("text"), swatch}, {QStringLiteral("color"), Color::fromHex(swatch)}});
    const bool empty = detail.versions.isEmpty() && detail.notes.isEmpty() && detail.evidence.isEmpty()
                       && detail.liked.isEmpty() && detail.moves.isEmpty() && detail.tags.isEmpty()
                       && detail.swatches.isEmpty();
    const bool recurring = !detail.tags.isEmpty() || !detail.swatches.isEmpty();
    return {
        {QStringLiteral("id"), month.key},
        {QStringLiteral("label"), month.label},
        {QStringLiteral("quiet"), month.quiet},
        {QStringLiteral("topRow"), position == 0},
        {QStringLiteral("countsLine"), countsLine(month.counts, m_locale)},
        {QStringLiteral("versions"), versions},
        {QStringLiteral("notes"), notes},
        {QStringLiteral("evidence"), profileVariantList(detail.evidence)},
        {QStringLiteral("liked"), profileVariantList(detail.liked)},
        {QStringLiteral("moves"), moves},
        {QStringLiteral("tags"), tags},
        {QStringLiteral("swatches"), swatches},
        {QStringLiteral("recurring"), recurring},
        {QStringLiteral("dropped"), recurring ? detail.dropped.join(QStringLiteral(", ")) : QString()},
        {QStringLiteral("emptyText"), empty ? emptyMonthText(month.counts.swipes, m_locale) : QString()},
    };
}
