#pragma once

#include "Project.h"
#include "Sample.h"
#include "VorlaExportConfig.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>

#include <functional>
#include <optional>

// What the AI tools' skill files are rewritten from after a design was saved: the library as
// it stands with the new design in it, and the new design with its image, which the export
// takes as it is instead of downloading it again.
struct SkillExportRequest
{
    QList<Sample> samples; // the library's designs that are not archived
    std::optional<QString> profileText;
    QList<Project> projects;
    VorlaExportConfig config;
    Sample savedSample;
    QByteArray savedImagePNG;
};

// Rewrites the skill files from a request (the AI tools' exporter, handed in by the
// application, which owns that subsystem). Never fails; problems stay inside.
using SkillExport = std::function<QCoro::Task<>(SkillExportRequest)>;
