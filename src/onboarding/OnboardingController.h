#pragma once

#include <QObject>
#include <QUuid>
#include <qqmlintegration.h>

// Runs the onboarding flow: live for real use, preview to walk through it again from the
// settings. A new runID restarts the flow. The application owns one for the whole process.
class OnboardingController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application owns the onboarding controller")
    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(QUuid runID READ runID WRITE setRunID NOTIFY runIDChanged)

public:
    enum class Mode {
        live,
        preview,
    };
    Q_ENUM(Mode)

    explicit OnboardingController(QObject *parent = nullptr);

    Mode mode() const { return m_mode; }
    // Both setters notify only a real change.
    void setMode(Mode mode);
    QUuid runID() const { return m_runID; }
    void setRunID(const QUuid &runID);
    // Starts the flow again from its first step.
    Q_INVOKABLE void restart();

    // The flow of the window ended with `startFirstSession`. Live: the result goes on to the
    // application (runFinished). Preview: nothing is recorded, the window only closes
    // (dismissRequested).
    Q_INVOKABLE void finishRun(bool startFirstSession);
    // The onboarding content left the screen: a preview is over, the next opening runs live.
    Q_INVOKABLE void contentDisappeared();

Q_SIGNALS:
    void modeChanged();
    void runIDChanged();
    void runFinished(bool startFirstSession);
    void dismissRequested();

private:
    Mode m_mode = Mode::live;
    QUuid m_runID = QUuid::createUuid();
};
