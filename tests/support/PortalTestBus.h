#pragma once

// Header only: for tests that link the desktop portal layer.

#include "DesktopPortal.h"
#include "FakeDesktopPortal.h"
#include "ManualClock.h"
#include "DBusRoundTrip.h"
#include "PrivateSessionBus.h"

#include <QCoroTask>
#include <QDBusConnection>
#include <QTest>

#include <memory>
#include <optional>

namespace PortalTest {

// A task's result once it has ended; empty while it runs.
template<typename T>
struct Outcome
{
    std::optional<T> value;
};

// Runs `task` on by itself, keeping its result in `outcome`.
template<typename T>
QCoro::Task<> keep(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome)
{
    T value = co_await std::move(task);
    outcome->value = std::move(value);
}

template<typename T>
std::shared_ptr<Outcome<T>> started(QCoro::Task<T> task)
{
    auto outcome = std::make_shared<Outcome<T>>();
    keep(std::move(task), outcome); // runs on by itself
    return outcome;
}

// The application's and the fake portal's connections to one private bus, made per test.
struct Bus
{
    explicit Bus(const QString &address)
        : app(QDBusConnection::connectToBus(address, nextName(QStringLiteral("app"))))
        , side(QDBusConnection::connectToBus(address, nextName(QStringLiteral("portal"))))
    {
    }
    ~Bus()
    {
        fake.reset();
        QDBusConnection::disconnectFromBus(app.name());
        QDBusConnection::disconnectFromBus(side.name());
    }

    // The fake portal, registered on the bus.
    FakeDesktopPortal &portal()
    {
        if (!fake)
            fake = std::make_unique<FakeDesktopPortal>(side);
        return *fake;
    }
    DesktopPortal desktop() { return DesktopPortal(app, &clock); }

    static QString nextName(const QString &stem)
    {
        static int count = 0;
        return stem + QString::number(++count);
    }

    QDBusConnection app;
    QDBusConnection side;
    ManualClock clock;
    std::unique_ptr<FakeDesktopPortal> fake;
};

// The bus round trip of DBusRoundTrip.h, for the tests of the portal.
using DBusRoundTrip::roundTrip;

} // namespace PortalTest
