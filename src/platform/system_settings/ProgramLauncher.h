#pragma once

#include <QString>
#include <QStringList>

// Starts desktop programs for the application. Programs are started with an argument list,
// never through a shell.
class ProgramLauncher
{
public:
    virtual ~ProgramLauncher() = default;

    // The full path of `name` on PATH; empty when there is none.
    virtual QString findExecutable(const QString &name) const = 0;
    // Starts `program` detached from the application; true when it was started.
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
};
