#include "JudgmentCompletionPresenter.h"

#include "JudgmentFormattedBody.h"
#include "JudgmentImages.h"
#include "JudgmentStore.h"

#include <QVariantMap>

JudgmentCompletionPresenter::JudgmentCompletionPresenter(QObject *parent)
    : QObject(parent)
{
}

QString JudgmentCompletionPresenter::tagText(const QString &tag)
{
    QString text = tag;
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    bool wordStart = true;
    for (QChar &c : text) {
        if (c.isSpace()) {
            wordStart = true;
            continue;
        }
        c = wordStart ? c.toUpper() : c.toLower();
        wordStart = false;
    }
    return text;
}

QStringList JudgmentCompletionPresenter::tagTexts(const std::optional<QStringList> &tags)
{
    QStringList texts;
    for (const QString &tag : tags.value_or(QStringList()).mid(0, maxTags))
        texts.append(tagText(tag));
    return texts;
}

std::optional<JudgmentDesign> JudgmentCompletionPresenter::nextDesign(const QList<JudgmentDesign> &designs,
                                                                      const std::optional<QUuid> &judgedSampleID)
{
    for (const JudgmentDesign &design : designs) {
        if (!judgedSampleID || design.id != *judgedSampleID)
            return design;
    }
    return std::nullopt;
}

QString JudgmentCompletionPresenter::headline(const JudgmentRecord &record)
{
    const QString insight = record.judgmentInsight.value_or(QString());
    return insight.isEmpty() ? fallbackHeadline : insight;
}

QString JudgmentCompletionPresenter::designName(const JudgmentRecord &record)
{
    if (record.sample && record.sample->name)
        return *record.sample->name;
    return missingDesignName;
}

QString JudgmentCompletionPresenter::archiveNote(const JudgmentRecord &record)
{
    return !record.consentSnapshot || record.consentSnapshot->saveArchive ? archivedNote : notArchivedNote;
}

QVariantList JudgmentCompletionPresenter::critiqueRows(const JudgmentRecord &record)
{
    QVariantList rows;
    if (!record.structuredCritique)
        return rows;
    const JudgmentCritique &critique = *record.structuredCritique;
    const auto add = [&rows](const std::optional<QString> &text, const char *symbol, const char *label) {
        if (text && !text->isEmpty())
            rows.append(QVariantMap{{QStringLiteral("symbol"), QString::fromLatin1(symbol)},
                                    {QStringLiteral("label"), QString::fromLatin1(label)},
                                    {QStringLiteral("text"), *text}});
    };
    add(critique.whatWorked, "checkmark.circle", "Working");
    add(critique.whatToChange, "arrow.triangle.2.circlepath", "Change");
    add(critique.whatToProtect, "hand.raised", "Protect");
    return rows;
}

void JudgmentCompletionPresenter::setStore(JudgmentStore *store)
{
    if (store == m_store)
        return;
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store) {
        connect(m_store, &JudgmentStore::completionChanged, this, &JudgmentCompletionPresenter::changed);
        connect(m_store, &JudgmentStore::designsChanged, this, &JudgmentCompletionPresenter::changed);
    }
    Q_EMIT storeChanged();
    Q_EMIT changed();
}

const JudgmentRecord *JudgmentCompletionPresenter::record() const
{
    return m_store && m_store->completion() ? &*m_store->completion() : nullptr;
}

std::optional<JudgmentDesign> JudgmentCompletionPresenter::next() const
{
    const JudgmentRecord *shown = record();
    return shown ? nextDesign(m_store->designs(), shown->sampleID) : std::nullopt;
}

QString JudgmentCompletionPresenter::recordID() const
{
    return record() ? record()->id.toString(QUuid::WithoutBraces) : QString();
}

QString JudgmentCompletionPresenter::headline() const
{
    return record() ? headline(*record()) : fallbackHeadline;
}

QString JudgmentCompletionPresenter::designName() const
{
    return record() ? designName(*record()) : missingDesignName;
}

QUrl JudgmentCompletionPresenter::imageURL() const
{
    const JudgmentRecord *shown = record();
    if (!shown || !shown->sample)
        return {};
    const std::optional<JudgmentDesign> design = shown->sample->design();
    return design ? JudgmentImages::screenshotURL(design->screenshotPath) : QUrl();
}

QString JudgmentCompletionPresenter::verdictLabel() const
{
    const JudgmentRecord *shown = record();
    return shown && shown->verdict ? JudgmentVerdicts::label(*shown->verdict) : QString();
}

QString JudgmentCompletionPresenter::verdictSymbol() const
{
    const JudgmentRecord *shown = record();
    return shown && shown->verdict ? JudgmentVerdicts::symbolName(*shown->verdict) : QString();
}

QStringList JudgmentCompletionPresenter::tags() const
{
    return record() ? tagTexts(record()->critiqueTags) : QStringList();
}

QVariantList JudgmentCompletionPresenter::critiqueRows() const
{
    return record() ? critiqueRows(*record()) : QVariantList();
}

bool JudgmentCompletionPresenter::summaryIsList() const
{
    return JudgmentFormattedBody::from(record() ? record()->summaryText.value_or(QString()) : QString()).isList;
}

QStringList JudgmentCompletionPresenter::summaryItems() const
{
    return JudgmentFormattedBody::from(record() ? record()->summaryText.value_or(QString()) : QString()).items;
}

QString JudgmentCompletionPresenter::summaryParagraph() const
{
    return JudgmentFormattedBody::from(record() ? record()->summaryText.value_or(QString()) : QString()).paragraph;
}

QString JudgmentCompletionPresenter::coachingLine() const
{
    return record() ? record()->coachingLine.value_or(QString()) : QString();
}

QString JudgmentCompletionPresenter::archiveNote() const
{
    return record() ? archiveNote(*record()) : archivedNote;
}

QString JudgmentCompletionPresenter::nextDesignName() const
{
    const std::optional<JudgmentDesign> design = next();
    return design ? design->name : QString();
}

QUrl JudgmentCompletionPresenter::nextDesignImageURL() const
{
    const std::optional<JudgmentDesign> design = next();
    return design ? JudgmentImages::screenshotURL(design->screenshotPath) : QUrl();
}
