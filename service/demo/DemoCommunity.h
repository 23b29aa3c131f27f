#pragma once

#include <QCoroTask>

#include <memory>

class AuthStore;
class ObjectStore;
class QThreadPool;
class ServiceDatabase;

// A few demo people with public designs, follows and ratings, so that a new install has a
// rating deck, discover, people and a globe with content. Made once per data folder: the
// designs are drawn and analysed side by side on low-priority threads of their own, then
// written here. Demo people are marked "is_demo" in their profiles and "(demo)" in their
// names; nobody can sign in as one (their accounts have no usable password and addresses
// under "demo.vorla.invalid").
class DemoCommunity
{
public:
    DemoCommunity(ServiceDatabase &db, AuthStore &auth, ObjectStore &objects);
    ~DemoCommunity();

    // The name of the threads that draw the designs.
    static constexpr const char *drawingThreadName = "DemoDrawing";

    bool isSeeded() const;
    // True when the community is there (made now or before). The stores must outlive the task.
    QCoro::Task<bool> seed();

private:
    ServiceDatabase &m_db;
    AuthStore &m_auth;
    ObjectStore &m_objects;
    std::unique_ptr<QThreadPool> m_drawers;
};
