#pragma once

#include "SwipeCandidate.h"
#include "SwipeDirection.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <qqmlintegration.h>

#include <optional>

// The line under the deck: the chip of the last vote with its undo button, else a notice
// (a save that failed, an undo that failed), else the hint. The rate store owns one and
// tells it what happened; this object only says how the line reads.
class RateVoteLine : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The rate store owns its vote line")

    Q_PROPERTY(Kind kind READ kind NOTIFY changed)
    Q_PROPERTY(QString notice READ notice NOTIFY changed)
    Q_PROPERTY(bool noticeIsError READ noticeIsError NOTIFY changed)
    Q_PROPERTY(QString hintText READ hintText NOTIFY changed)
    Q_PROPERTY(bool hasLastVote READ hasLastVote NOTIFY changed)
    Q_PROPERTY(int lastVoteToken READ lastVoteToken NOTIFY changed)
    Q_PROPERTY(SwipeDirections::Direction lastVoteDirection READ lastVoteDirection NOTIFY changed)
    Q_PROPERTY(QString lastVoteName READ lastVoteName NOTIFY changed)
    Q_PROPERTY(bool isUndoing READ isUndoing NOTIFY changed)
    Q_PROPERTY(bool undoEnabled READ undoEnabled NOTIFY changed)
    Q_PROPERTY(double undoOpacity READ undoOpacity NOTIFY changed)
    Q_PROPERTY(QString undoHelp READ undoHelp NOTIFY changed)

public:
    // What the line shows: the last vote's chip, a notice or the hint.
    enum class Kind { Chip, Notice, Hint };
    Q_ENUM(Kind)

    // A vote of this screen; its rating id arrives once the save has returned.
    struct LastVote
    {
        int token = 0;
        SwipeDirection direction = SwipeDirection::Right;
        SwipeCandidate candidate;
        std::optional<QUuid> ratingID;
    };

    using QObject::QObject;

    Kind kind() const;
    QString notice() const { return m_notice.value_or(QString()); }
    bool hasNotice() const { return m_notice.has_value(); }
    bool noticeIsError() const { return m_noticeIsError; }
    void setNotice(std::optional<QString> notice, bool isError);
    // The hint of the introduction, or of the rate page.
    QString hintText() const;
    void setIntroductionHint(bool on);

    const std::optional<LastVote> &lastVote() const { return m_lastVote; }
    void setLastVote(std::optional<LastVote> vote);
    // The save of vote `token` returned with `ratingID`: false when that vote is no longer
    // the one shown.
    bool markSaved(int token, const QUuid &ratingID);
    bool hasLastVote() const { return m_lastVote.has_value(); }
    int lastVoteToken() const { return m_lastVote ? m_lastVote->token : 0; }
    // Right without a last vote.
    SwipeDirection lastVoteDirection() const;
    QString lastVoteName() const;

    bool isUndoing() const { return m_isUndoing; }
    void setUndoing(bool on);
    bool undoEnabled() const;
    double undoOpacity() const;
    QString undoHelp() const;

    // No vote, notice or undo; the hint stays as it is.
    void reset();

Q_SIGNALS:
    void changed();

private:
    std::optional<QString> m_notice;
    bool m_noticeIsError = false;
    std::optional<LastVote> m_lastVote;
    bool m_isUndoing = false;
    bool m_introductionHint = false;
};
