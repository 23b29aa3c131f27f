#pragma once

#include "CaptureManager.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <qqmlintegration.h>

// What the capture panel shows for the capture manager's current state: which step view
// (`stepKind`), where the flow is in the four steps of the embedded header (`stepIndex`) and
// the size of the image the steps preview. It holds no data of its own.
//
// `stepKey` changes when another step view must be made: the kind of step changed, or a new
// upload started. A new payload within the same step (a save writing back the review) keeps
// the key, so that the step's view and what was typed into it stay.
class CaptureFlowModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CaptureManager *captureManager READ captureManager WRITE setCaptureManager NOTIFY captureManagerChanged)
    Q_PROPERTY(StepKind stepKind READ stepKind NOTIFY stepKindChanged)
    Q_PROPERTY(QString stepKey READ stepKey NOTIFY stepKeyChanged)
    Q_PROPERTY(int stepIndex READ stepIndex NOTIFY stepKindChanged)
    Q_PROPERTY(QStringList stepLabels READ stepLabels CONSTANT)
    Q_PROPERTY(bool hasScreenshot READ hasScreenshot NOTIFY screenshotChanged)
    Q_PROPERTY(QSize screenshotSize READ screenshotSize NOTIFY screenshotChanged)

public:
    // The step view the panel shows; None while idle or selecting.
    enum class StepKind { None, Chooser, Noting, Extracting, Reviewing, Saved };
    Q_ENUM(StepKind)

    explicit CaptureFlowModel(QObject *parent = nullptr);

    CaptureManager *captureManager() const { return m_manager; }
    void setCaptureManager(CaptureManager *manager);

    StepKind stepKind() const;
    QString stepKey() const { return m_stepKey; }
    int stepIndex() const;
    static QStringList stepLabels();
    bool hasScreenshot() const;
    QSize screenshotSize() const;

    static StepKind stepKindFor(CaptureManager::CaptureState state);
    // 0 choosing, 1 noting, 2 extracting and reviewing, 3 saved; 0 for idle and selecting.
    static int stepIndexFor(CaptureManager::CaptureState state);

Q_SIGNALS:
    void captureManagerChanged();
    void stepKindChanged();
    void stepKeyChanged();
    void screenshotChanged();

private:
    void refreshKey();

    QPointer<CaptureManager> m_manager;
    StepKind m_stepKind = StepKind::None;
    QString m_stepKey;
};
