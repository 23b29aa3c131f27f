#include "AlertPresenter.h"

#include "AlertReply.h"

#include <QCoroSignal>

AlertPresenter::AlertPresenter(QObject *parent)
    : QObject(parent)
{
}

AlertPresenter::~AlertPresenter()
{
    const QList<Pending> pending = std::exchange(m_queue, {});
    for (const Pending &entry : pending) {
        if (entry.reply)
            entry.reply->finish(-1);
    }
}

QCoro::Task<int> AlertPresenter::ask(Alert alert, CancelToken token)
{
    if (alert.buttons.isEmpty())
        alert.buttons.append({QStringLiteral("OK"), Default});
    AlertReplyPtr reply(new AlertReply(token));
    if (token.isCancelled())
        co_return -1;
    connect(reply.get(), &AlertReply::finished, this, [this, raw = reply.get()] { withdraw(raw); });
    m_queue.append({std::move(alert), reply.get()});
    if (m_queue.size() == 1)
        Q_EMIT currentChanged();
    // Nothing of the presenter is touched after this point: it may be gone.
    const int index = co_await qCoro(reply.get(), &AlertReply::finished);
    co_return index;
}

QCoro::Task<> AlertPresenter::inform(QString title, QString message)
{
    Alert alert{title, message, {}};
    co_await ask(std::move(alert));
}

QCoro::Task<bool> AlertPresenter::confirm(QString title, QString message, QString confirmTitle, bool destructive)
{
    Alert alert{title, message, {{QStringLiteral("Cancel"), Cancel}, {confirmTitle, destructive ? Destructive : Default}}};
    const int index = co_await ask(std::move(alert));
    co_return index == 1;
}

QString AlertPresenter::title() const
{
    return m_queue.isEmpty() ? QString() : m_queue.constFirst().alert.title;
}

QString AlertPresenter::message() const
{
    return m_queue.isEmpty() ? QString() : m_queue.constFirst().alert.message;
}

QVariantList AlertPresenter::buttonsForView() const
{
    QVariantList buttons;
    if (m_queue.isEmpty())
        return buttons;
    for (const Button &button : m_queue.constFirst().alert.buttons)
        buttons.append(QVariantMap{{QStringLiteral("title"), button.title}, {QStringLiteral("role"), int(button.role)}});
    return buttons;
}

void AlertPresenter::answer(int index)
{
    if (m_queue.isEmpty())
        return;
    const qsizetype count = m_queue.constFirst().alert.buttons.size();
    finishFront(index >= 0 && index < count ? index : -1);
}

void AlertPresenter::dismiss()
{
    if (m_queue.isEmpty())
        return;
    const QList<Button> &buttons = m_queue.constFirst().alert.buttons;
    int cancel = -1;
    for (int i = 0; i < buttons.size() && cancel < 0; ++i) {
        if (buttons.at(i).role == Cancel)
            cancel = i;
    }
    finishFront(cancel);
}

void AlertPresenter::finishFront(int index)
{
    // The reply's finished signal takes the entry out of the queue (withdraw).
    const QPointer<AlertReply> reply = m_queue.constFirst().reply;
    if (reply)
        reply->finish(index);
    else
        withdraw(nullptr);
}

void AlertPresenter::withdraw(AlertReply *reply)
{
    for (qsizetype i = 0; i < m_queue.size(); ++i) {
        if (m_queue.at(i).reply == reply) {
            m_queue.removeAt(i);
            if (i == 0)
                Q_EMIT currentChanged();
            return;
        }
    }
}
