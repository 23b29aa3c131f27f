#pragma once

#include "ServiceRequest.h"
#include "ServiceResponse.h"

#include <QCoroTask>
#include <QObject>

// One area of the service under a path prefix ("/auth/v1", "/rest/v1", …). An endpoint may
// finish a request later (work off the request thread); it must then check that it still
// exists after every suspension.
class ServiceEndpoint : public QObject
{
public:
    using QObject::QObject;

    virtual QCoro::Task<ServiceResponse> handle(ServiceRequest request) = 0;
};
