#pragma once

#include <QObject>
#include <QString>
#include <QUuid>
#include <qqmlintegration.h>

#include <optional>

// The card that offers a design judgment after a strong reaction ("Loved it. Want to say
// why?"): whether the account has judgments at all, and the nudge on show. The rate store
// owns one and decides when a nudge is offered and when it goes.
class RateJudgmentNudge : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The rate store owns its judgment nudge")

    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)

public:
    struct Nudge
    {
        QUuid candidateID;
        bool loved = false;
        friend bool operator==(const Nudge &, const Nudge &) = default;
    };

    using QObject::QObject;

    // Whether the account has design judgments switched on.
    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);
    const std::optional<Nudge> &nudge() const { return m_nudge; }
    void setNudge(std::optional<Nudge> nudge);
    bool shown() const { return m_nudge.has_value(); }
    QString title() const;
    // Switched off, nothing shown.
    void reset();

Q_SIGNALS:
    void changed();

private:
    std::optional<Nudge> m_nudge;
    bool m_enabled = false;
};
