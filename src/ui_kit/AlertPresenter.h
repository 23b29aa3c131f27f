#pragma once

#include "CancelToken.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class AlertReply;

// One way for a store to ask the user something: an alert or a confirmation with a title, a
// message and buttons, answered as an awaitable. Alerts show one at a time, in the order they
// were asked; the window's ShellAlert draws the current one with ShellDialog.
//
//   const bool remove = co_await alerts->confirm(title, message, QStringLiteral("Delete"), true);
class AlertPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isPresenting READ isPresenting NOTIFY currentChanged)
    Q_PROPERTY(QString title READ title NOTIFY currentChanged)
    Q_PROPERTY(QString message READ message NOTIFY currentChanged)
    // [{title, role}] of the current alert, in order.
    Q_PROPERTY(QVariantList buttons READ buttonsForView NOTIFY currentChanged)

public:
    enum Role { Default, Cancel, Destructive };
    Q_ENUM(Role)

    struct Button
    {
        QString title;
        Role role = Default;
    };
    struct Alert
    {
        QString title;
        QString message;
        QList<Button> buttons; // none: one "OK"
    };

    explicit AlertPresenter(QObject *parent = nullptr);
    ~AlertPresenter() override;

    // Completes with the index of the chosen button; -1 when the alert was dismissed without a
    // choice and has no Cancel button, when `token` withdrew it, or when the presenter went away.
    QCoro::Task<int> ask(Alert alert, CancelToken token = {});
    // One "OK" button.
    QCoro::Task<> inform(QString title, QString message);
    // "Cancel" and `confirmTitle`; true only when `confirmTitle` was chosen.
    QCoro::Task<bool> confirm(QString title, QString message, QString confirmTitle, bool destructive = false);

    bool isPresenting() const { return !m_queue.isEmpty(); }
    QString title() const;
    QString message() const;
    QVariantList buttonsForView() const;

    // The view's answers for the current alert. Dismissing chooses its Cancel button, if any.
    Q_INVOKABLE void answer(int index);
    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void currentChanged();

private:
    struct Pending
    {
        Alert alert;
        QPointer<AlertReply> reply;
    };
    void finishFront(int index);
    void withdraw(AlertReply *reply);

    QList<Pending> m_queue;
};
