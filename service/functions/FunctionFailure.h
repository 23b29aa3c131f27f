#pragma once

#include "ServiceResponse.h"

#include <QString>

// Why an edge function refused or failed a request. The app shows the answer's text as it
// came ("API error (413): …"), so the text is one plain sentence for the user.
struct FunctionFailure
{
    int status = 400;
    QString message;

    ServiceResponse toResponse() const
    {
        return ServiceResponse::bytes(message.toUtf8(), "text/plain; charset=utf-8", status);
    }
};
