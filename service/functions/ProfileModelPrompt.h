#pragma once

#include <QJsonObject>
#include <QString>

// "synthesize-profile" through a model: the app's system prompt, the summaries it sent as
// lines, and the same section markers as the app's own-key route, whose reply is split into
// the function's answer.
namespace ProfileModelPrompt {

QString userText(const QJsonObject &body);
// {"content", "anti_preferences" (when ratings were sent), "scoped_profiles" (when categories
// were asked for)} from the model's reply.
QJsonObject reply(const QString &text, const QJsonObject &body);

} // namespace ProfileModelPrompt
