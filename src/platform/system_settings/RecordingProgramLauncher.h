#pragma once

#include "ProgramLauncher.h"

#include <QHash>
#include <QList>

// A launcher for tests: knows the programs it was given and records what it was asked to start.
class RecordingProgramLauncher final : public ProgramLauncher
{
public:
    struct Launch
    {
        QString program;
        QStringList arguments;
        friend bool operator==(const Launch &, const Launch &) = default;
    };

    // `name` is found on PATH at `path`; starting it succeeds unless `starts` is false.
    void addProgram(const QString &name, const QString &path, bool starts = true);

    QString findExecutable(const QString &name) const override;
    bool startDetached(const QString &program, const QStringList &arguments) override;

    const QList<Launch> &launches() const { return m_launches; }

private:
    QHash<QString, QString> m_paths;
    QHash<QString, bool> m_starts; // by path
    QList<Launch> m_launches;
};
