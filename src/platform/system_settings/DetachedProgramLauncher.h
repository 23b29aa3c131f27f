#pragma once

#include "ProgramLauncher.h"

// Looks programs up on PATH and starts them with QProcess, detached.
class DetachedProgramLauncher final : public ProgramLauncher
{
public:
    QString findExecutable(const QString &name) const override;
    bool startDetached(const QString &program, const QStringList &arguments) override;
};
