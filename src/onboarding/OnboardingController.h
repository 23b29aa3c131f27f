#pragma once

#include <QObject>
#include <QUuid>
#include <qqmlintegration.h>

// Runs the onboarding flow: live for real use, preview to walk through it again from the
// settings. A new runID restarts the flow.
class OnboardingController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application owns the onboarding controller")
    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(QUuid runID READ runID NOTIFY runIDChanged)

public:
    enum class Mode {
        live,
        preview,
    };
    Q_ENUM(Mode)

    explicit OnboardingController(QObject *parent = nullptr);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    QUuid runID() const { return m_runID; }
    // Starts the flow again from its first step.
    Q_INVOKABLE void restart();

Q_SIGNALS:
    void modeChanged();
    void runIDChanged();

private:
    Mode m_mode = Mode::live;
    QUuid m_runID = QUuid::createUuid();
};
