#pragma once

#include "ReferenceStore.h"

#include <QObject>
#include <QPointer>
#include <QUuid>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>


// The comment composer of a reference page's discussion: the draft, whether to tie the next
// comment to the clip's current moment, and the post under way. It lives with the discussion
// view, so switching tabs starts it afresh. A successful post clears the draft and the moment
// switch and records "comment_posted"; a failed one keeps both for another try.
class DiscussionComposer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ReferenceStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool attachMoment READ attachMoment WRITE setAttachMoment NOTIFY attachMomentChanged)
    Q_PROPERTY(bool isPosting READ isPosting NOTIFY isPostingChanged)
    Q_PROPERTY(bool canPost READ canPost NOTIFY canPostChanged)
    // Only a clip offers the moment switch.
    Q_PROPERTY(bool offersMoment READ offersMoment NOTIFY storeChanged)
    // "Attach a moment", or "At " and the playhead while the switch is on.
    Q_PROPERTY(QString momentLabel READ momentLabel NOTIFY momentLabelChanged)

public:
    explicit DiscussionComposer(QObject *parent = nullptr);

    ReferenceStore *store() const { return m_store; }
    void setStore(ReferenceStore *store);
    QString text() const { return m_text; }
    void setText(const QString &text);
    bool attachMoment() const { return m_attachMoment; }
    void setAttachMoment(bool attach);
    bool isPosting() const { return m_isPosting; }
    bool canPost() const;
    bool offersMoment() const;
    QString momentLabel() const;

    // Posts the draft as typed; nothing while a post runs or for a blank draft. True when the
    // comment was posted.
    QCoro::Task<bool> post();
    Q_INVOKABLE void startPost();

Q_SIGNALS:
    void storeChanged();
    void textChanged();
    void attachMomentChanged();
    void isPostingChanged();
    void canPostChanged();
    void momentLabelChanged();

private:
    void setIsPosting(bool posting);

    QPointer<ReferenceStore> m_store;
    QString m_text;
    bool m_attachMoment = false;
    bool m_isPosting = false;
};
