#pragma once

#include "JudgmentDraft.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "AlertPresenter.h"
#include "JudgmentStore.h"

// The frame of the judgment workspace: which section the writing column shows, the step line,
// the save status, what the action row's buttons read and when they are enabled, whether
// "Skip design" asks first, and how the canvas and the writing column share the width.
class JudgmentWorkspacePresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(JudgmentStore *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool imageReady READ imageReady WRITE setImageReady NOTIFY imageReadyChanged)
    Q_PROPERTY(ScreenState screenState READ screenState NOTIFY changed)
    Q_PROPERTY(int step READ step NOTIFY changed)
    Q_PROPERTY(QString stepLine READ stepLine NOTIFY changed)
    Q_PROPERTY(QString designName READ designName NOTIFY changed)
    Q_PROPERTY(QString designCategory READ designCategory NOTIFY changed)
    Q_PROPERTY(QString saveStatusText READ saveStatusText NOTIFY changed)
    Q_PROPERTY(QString saveStatusSymbol READ saveStatusSymbol NOTIFY changed)
    Q_PROPERTY(QString finishingTitle READ finishingTitle NOTIFY changed)
    Q_PROPERTY(bool isFollowupPending READ isFollowupPending NOTIFY changed)
    Q_PROPERTY(QString primaryTitle READ primaryTitle NOTIFY changed)
    Q_PROPERTY(bool primaryEnabled READ primaryEnabled NOTIFY changed)
    Q_PROPERTY(bool backEnabled READ backEnabled NOTIFY changed)
    Q_PROPERTY(bool skipQuestionEnabled READ skipQuestionEnabled NOTIFY changed)
    Q_PROPERTY(bool skipDesignEnabled READ skipDesignEnabled NOTIFY changed)
    Q_PROPERTY(bool skipNeedsConfirmation READ skipNeedsConfirmation NOTIFY changed)
    Q_PROPERTY(bool pointingBarShown READ pointingBarShown NOTIFY changed)
    Q_PROPERTY(bool pointingEnabled READ pointingEnabled NOTIFY changed)

public:
    // What the writing column shows: the question, a follow-up, the verdict, or the summary
    // being made.
    enum class ScreenState { Prompt, Followup, Verdict, Finishing };
    Q_ENUM(ScreenState)

    // The body puts the canvas and the writing column side by side from this width on.
    static constexpr double sideBySideWidth = 820;
    static constexpr double writingShare = 0.42;
    static constexpr double maxWritingWidth = 430;
    static constexpr double canvasShare = 0.38;
    static constexpr double minStackedCanvasHeight = 180;
    static inline const QString primaryTooltip = QStringLiteral("Continue (Ctrl+Return)");

    // The flags of the store the frame reads, with the canvas's ready flag.
    struct Flags
    {
        bool isWorking = false;
        bool isThinking = false;
        bool hasLocalSaveError = false;
        bool imageReady = false;
    };

    explicit JudgmentWorkspacePresenter(QObject *parent = nullptr);

    // Finishing, Followup, Verdict or Prompt, tested in that order.
    static ScreenState screenState(const JudgmentDraft &draft);
    // "2 OF 5 · WHAT WORKS", "2 OF 5 · FOLLOW-UP", "5 OF 5 · YOUR VERDICT".
    static QString stepLine(const JudgmentDraft &draft);
    // The button at the right of the action row: "Continue", "Reading…", "Finish judgment" or
    // "Retry summary"; "Continue" while a follow-up waits.
    static QString primaryTitle(const JudgmentDraft &draft, Flags flags);
    static bool primaryEnabled(const JudgmentDraft &draft, Flags flags);
    static bool backEnabled(const JudgmentDraft &draft, Flags flags);
    // True when the draft holds any answer text (untrimmed), a pin or a verdict.
    static bool holdsWork(const JudgmentDraft &draft);
    // The layout of the body for the area below the header.
    Q_INVOKABLE static bool isSideBySide(double width) { return width >= sideBySideWidth; }
    Q_INVOKABLE static double writingColumnWidth(double width);
    Q_INVOKABLE static double stackedCanvasHeight(double height);

    JudgmentStore *store() const { return m_store; }
    void setStore(JudgmentStore *store);
    bool imageReady() const { return m_imageReady; }
    void setImageReady(bool ready);

    // Prompt without a draft.
    ScreenState screenState() const;
    int step() const;
    QString stepLine() const;
    QString designName() const;
    QString designCategory() const;
    QString saveStatusText() const;
    QString saveStatusSymbol() const;
    QString finishingTitle() const;
    bool isFollowupPending() const;
    QString primaryTitle() const;
    bool primaryEnabled() const;
    bool backEnabled() const;
    bool skipQuestionEnabled() const;
    bool skipDesignEnabled() const;
    bool skipNeedsConfirmation() const;
    bool pointingBarShown() const;
    bool pointingEnabled() const;

    // "Skip design": asks "Skip this design?" on `alerts` first when the draft holds work.
    Q_INVOKABLE void skipDesign(AlertPresenter *alerts);
    // "Discard judgment…": asks "Discard this judgment?" on `alerts`, then discards.
    Q_INVOKABLE void discardDraft(AlertPresenter *alerts);
    // "History": keeps the draft, closes the workspace and shows the history tab.
    Q_INVOKABLE void showHistory();

Q_SIGNALS:
    void storeChanged();
    void imageReadyChanged();
    void changed();

private:
    const JudgmentDraft *draft() const;
    bool isWorking() const;
    Flags flags() const;

    QPointer<JudgmentStore> m_store;
    bool m_imageReady = false;
};
