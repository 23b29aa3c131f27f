#pragma once

#include "JudgmentDraft.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "JudgmentStore.h"

// The writing column's editing parts: the text the answer editor shows (the pending follow-up's
// reply, else the verdict note at the verdict step, else the current answer), its placeholder,
// height, label and counter; the detail chips of the current answer; the pointing bar's texts;
// and the verdict choices.
//
// Typing goes through `edit`: the store keeps the text (cut at 6000 characters) and the editor
// is written back only when the store's text differs from what was typed, so typing never
// moves the caret. The editor takes no typing while the store would refuse it (`editable`
// false): a follow-up question shows, with the editor focused, before its turn is saved.
class JudgmentEditorModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(JudgmentStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool pointing READ pointing WRITE setPointing NOTIFY pointingChanged)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool editable READ editable NOTIFY changed)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY changed)
    Q_PROPERTY(int minimumHeight READ minimumHeight NOTIFY changed)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY changed)
    Q_PROPERTY(QString counterText READ counterText NOTIFY changed)
    Q_PROPERTY(QString question READ question NOTIFY changed)
    Q_PROPERTY(QString hint READ hint NOTIFY changed)
    Q_PROPERTY(QString answerText READ answerText NOTIFY changed)
    Q_PROPERTY(QString followupQuestion READ followupQuestion NOTIFY changed)
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
    Q_PROPERTY(QVariantList verdictChoices READ verdictChoices NOTIFY changed)
    Q_PROPERTY(QString pointingButtonText READ pointingButtonText NOTIFY pointingChanged)
    Q_PROPERTY(QString pointingHint READ pointingHint NOTIFY pointingChanged)

public:
    // The counter shows from this many user-perceived characters on.
    static constexpr int counterFrom = 5501;

    explicit JudgmentEditorModel(QObject *parent = nullptr);

    // The text the store edits for this draft.
    static QString routedText(const JudgmentDraft &draft);
    // True when the store takes edits of the draft: nothing is saving and it is not handed in.
    static bool editable(const JudgmentDraft &draft, bool isWorking);
    // "5501 / 6,000" from 5501 characters on, else empty.
    static QString counterText(const QString &text);
    // {number, tooltip, accessibleName, pinID, id, x, y} per pin of the current answer, numbered from 1.
    static QVariantList chips(const JudgmentDraft &draft);
    // {rawValue, label, explanation, symbol, selected} per verdict, in offering order.
    static QVariantList verdictChoices(const JudgmentDraft &draft);

    JudgmentStore *store() const { return m_store; }
    void setStore(JudgmentStore *store);
    bool pointing() const { return m_pointing; }
    void setPointing(bool pointing);

    QString text() const;
    bool editable() const;
    QString placeholder() const;
    int minimumHeight() const;
    QString accessibleName() const;
    QString counterText() const { return counterText(text()); }
    QString question() const;
    QString hint() const;
    QString answerText() const;
    QString followupQuestion() const;
    QVariantList chips() const;
    QVariantList verdictChoices() const;
    QString pointingButtonText() const;
    QString pointingHint() const;

    // Hands the typed text to the store; true when the editor must show the store's text
    // instead (the store cut it, or refused the edit).
    Q_INVOKABLE bool edit(const QString &typed);
    // Adds a pin where the image was clicked and leaves pointing.
    Q_INVOKABLE void placePin(double x, double y);
    Q_INVOKABLE void removePin(const QString &pinID);
    Q_INVOKABLE void chooseVerdict(const QString &rawValue);

Q_SIGNALS:
    void storeChanged();
    void pointingChanged();
    void changed();

private:
    const JudgmentDraft *draft() const;

    QPointer<JudgmentStore> m_store;
    bool m_pointing = false;
};
