#pragma once

#include "VisionFailure.h"
#include "VisionTransport.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

class BackendClient;
struct ChatCompletionBody;

// The steps that both AI routes share: who is signed in, sending, and reading the status.
namespace VisionRequests {

template<typename T>
using Result = std::expected<T, VisionFailure>;

// The signed-in user's id; empty when nobody is signed in (or there is no client).
QString signedInUserId(const QPointer<BackendClient> &client);
// True when the client still exists and the same account (or still nobody) is signed in.
bool sameAccount(const QPointer<BackendClient> &client, const QString &userId);

bool isSuccess(int status);
// apiError with the answer's status and its body as UTF-8 text (empty when it is not UTF-8),
// with every occurrence of `secret` (the key or token the request carried) taken out.
VisionError apiError(const VisionHttpReply &reply, const QString &secret);
// The "content" text of an edge function's JSON answer; invalidResponse when the answer is
// not an object with a "content" string, DecodingError::notJson when it is not JSON.
Result<QString> contentText(const QByteArray &body);

// POST <project>/functions/v1/<function> with the session's access token. Without a session
// nothing is sent (BackendErrorKind::NotSignedIn). Any HTTP answer is returned, the token
// taken out of the body of a failed one.
QCoro::Task<Result<VisionHttpReply>> postToFunction(QPointer<BackendClient> client, QString function,
                                                    QByteArray body, QString userId);
// POST to OpenAI's chat completions with the key. An answer that is not HTTP (status 0) or
// whose status is outside 200–299 is an apiError.
QCoro::Task<Result<ChatCompletionBody>> postToOpenAI(QPointer<BackendClient> client, QUrl url,
                                                     QByteArray body, QString apiKey, QString userId);

} // namespace VisionRequests
