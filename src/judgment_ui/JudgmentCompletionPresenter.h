#pragma once

#include "JudgmentDesign.h"
#include "JudgmentRecord.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "JudgmentStore.h"

// What the completion screen shows of the store's completed judgment: the headline, the design,
// the verdict, the tag chips, the critique rows, the summary laid out as a list or a paragraph,
// the archive note and the design that comes next.
class JudgmentCompletionPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(JudgmentStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString recordID READ recordID NOTIFY changed)
    Q_PROPERTY(QString headline READ headline NOTIFY changed)
    Q_PROPERTY(QString designName READ designName NOTIFY changed)
    Q_PROPERTY(QUrl imageURL READ imageURL NOTIFY changed)
    Q_PROPERTY(QString verdictLabel READ verdictLabel NOTIFY changed)
    Q_PROPERTY(QString verdictSymbol READ verdictSymbol NOTIFY changed)
    Q_PROPERTY(QStringList tags READ tags NOTIFY changed)
    Q_PROPERTY(QVariantList critiqueRows READ critiqueRows NOTIFY changed)
    Q_PROPERTY(bool summaryIsList READ summaryIsList NOTIFY changed)
    Q_PROPERTY(QStringList summaryItems READ summaryItems NOTIFY changed)
    Q_PROPERTY(QString summaryParagraph READ summaryParagraph NOTIFY changed)
    Q_PROPERTY(QString coachingLine READ coachingLine NOTIFY changed)
    Q_PROPERTY(QString archiveNote READ archiveNote NOTIFY changed)
    Q_PROPERTY(bool hasNextDesign READ hasNextDesign NOTIFY changed)
    Q_PROPERTY(QString nextDesignName READ nextDesignName NOTIFY changed)
    Q_PROPERTY(QUrl nextDesignImageURL READ nextDesignImageURL NOTIFY changed)

public:
    static constexpr int maxTags = 8;
    static inline const QString fallbackHeadline =
        QStringLiteral("Your read is saved and your vorla profile is a little sharper.");
    static inline const QString missingDesignName = QStringLiteral("Design no longer available");
    static inline const QString archivedNote = QStringLiteral("Saved to your judgment history on your computer and iPhone.");
    static inline const QString notArchivedNote = QStringLiteral("You chose not to keep this judgment in your archive.");

    explicit JudgmentCompletionPresenter(QObject *parent = nullptr);

    // "visual_hierarchy" → "Visual Hierarchy": underscores become spaces, every word capitalised.
    static QString tagText(const QString &tag);
    // The first eight tags as chip texts.
    static QStringList tagTexts(const std::optional<QStringList> &tags);
    // The first design that is not the judged one.
    static std::optional<JudgmentDesign> nextDesign(const QList<JudgmentDesign> &designs,
                                                    const std::optional<QUuid> &judgedSampleID);
    static QString headline(const JudgmentRecord &record);
    static QString designName(const JudgmentRecord &record);
    static QString archiveNote(const JudgmentRecord &record);
    // {symbol, label, text} for each non-empty part of the critique, in reading order.
    static QVariantList critiqueRows(const JudgmentRecord &record);

    JudgmentStore *store() const { return m_store; }
    void setStore(JudgmentStore *store);

    QString recordID() const;
    QString headline() const;
    QString designName() const;
    QUrl imageURL() const;
    QString verdictLabel() const;
    QString verdictSymbol() const;
    QStringList tags() const;
    QVariantList critiqueRows() const;
    bool summaryIsList() const;
    QStringList summaryItems() const;
    QString summaryParagraph() const;
    QString coachingLine() const;
    QString archiveNote() const;
    bool hasNextDesign() const { return next().has_value(); }
    QString nextDesignName() const;
    QUrl nextDesignImageURL() const;

Q_SIGNALS:
    void storeChanged();
    void changed();

private:
    const JudgmentRecord *record() const;
    std::optional<JudgmentDesign> next() const;

    QPointer<JudgmentStore> m_store;
};
