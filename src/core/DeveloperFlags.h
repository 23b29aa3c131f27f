#pragma once

#include <QObject>
#include <qqmlintegration.h>

// Switches of the developer page that live for the process only: false at every start and
// never stored. The application owns the one instance and hands it to the settings and the
// profile screens. A write of the value a flag already holds notifies nobody.
class DeveloperFlags : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application owns the developer flags")
    // The profile is presented as if the library held fewer samples than a profile needs.
    Q_PROPERTY(bool adminSimulateLowSamples READ adminSimulateLowSamples WRITE setAdminSimulateLowSamples NOTIFY
                   adminSimulateLowSamplesChanged)

public:
    using QObject::QObject;

    bool adminSimulateLowSamples() const { return m_adminSimulateLowSamples; }
    void setAdminSimulateLowSamples(bool simulate);

Q_SIGNALS:
    void adminSimulateLowSamplesChanged();

private:
    bool m_adminSimulateLowSamples = false;
};
