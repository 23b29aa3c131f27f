#pragma once

#include "Caller.h"
#include "FunctionFailure.h"

#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <expected>

class ServiceDatabase;

// One interview of the caller as the judgment functions read it: the design, the verdict, the
// answers by prompt ("intent", "positive", "counterfactual", "restraint") and the prompts whose
// answer pins points on the design.
struct InterviewTranscript
{
    QString id;
    QString verdict;
    QString verdictNote;
    QString designName;
    QMap<QString, QString> answers;
    QStringList followupAnswers;
    QSet<QString> pinnedAnswers;

    // The interview named by the body's "interview_id", when it is the caller's (404 otherwise).
    static std::expected<InterviewTranscript, FunctionFailure> load(ServiceDatabase &db, const Caller &caller,
                                                                    const QJsonObject &body);
    // The verdict as the app names it ("Ship with tweaks"); empty for none.
    QString verdictLabel() const;
};
