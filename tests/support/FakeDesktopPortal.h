#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QHash>
#include <QVariantMap>

// The desktop portal ("org.freedesktop.portal.Desktop") on a test's private bus: records every
// call to its objects (the portal object, its requests and sessions) and answers each request
// as the test scripted it, with the reply first and then the Response signal on the request's
// path. A method with no script answers "UnknownMethod", as a portal without it does.
class FakeDesktopPortal : public QDBusVirtualObject
{
    Q_OBJECT

public:
    struct Call
    {
        QString path;
        QString interface;
        QString member;
        QVariantList arguments;
        QString requestPath; // the request object a request method answered with

        // The request's or CreateSession's options (the last argument).
        QVariantMap options() const;
    };

    // How a method answers.
    struct Answer
    {
        enum Kind { respond, silent, error, reply };
        Kind kind = respond;
        uint code = 0;              // respond: the Response code
        QVariantMap results;        // respond: the Response results
        QString errorName;          // error
        QVariantList replyArguments; // reply: a plain method's reply

        static Answer success(QVariantMap results = {}) { return {respond, 0, std::move(results), {}, {}}; }
        static Answer cancelled() { return {respond, 1, {}, {}, {}}; }
        static Answer failed() { return {respond, 2, {}, {}, {}}; }
        static Answer never() { return {silent, 0, {}, {}, {}}; }
        static Answer refusal(QString name) { return {error, 0, {}, std::move(name), {}}; }
        static Answer with(QVariantList arguments) { return {reply, 0, {}, {}, std::move(arguments)}; }
    };

    // Registers the portal's service and objects on `connection` (the fake's own).
    explicit FakeDesktopPortal(QDBusConnection connection);
    ~FakeDesktopPortal() override;

    // How `member` ("Screenshot", "CreateSession", …) answers from now on.
    void script(const QString &member, const Answer &answer) { m_answers.insert(member, answer); }
    // The value org.freedesktop.DBus.Properties.Get reads for `name` of `interface` (the full
    // name, "org.freedesktop.portal.ScreenCast"); a property never set is unknown, as at a portal
    // without it. Reading a property is not a call: it is counted in propertyReads() only.
    void setProperty(const QString &interface, const QString &name, const QVariant &value)
    {
        m_properties.insert(interface + QLatin1Char('.') + name, value);
    }
    int propertyReads() const { return m_propertyReads; }

    const QList<Call> &calls() const { return m_calls; }
    // "Interface.Member" of each call in order, the interface without "org.freedesktop.portal.".
    QStringList callNames() const;
    // The session path CreateSession made last.
    const QString &lastSession() const { return m_lastSession; }

    // Answers the request of `call` late (one scripted never()) with `code` and `results`.
    void respond(const Call &call, uint code, const QVariantMap &results = {});
    // Sends `name` of `interface` from `path`, as the portal.
    void emitSignal(const QString &path, const QString &interface, const QString &name, const QVariantList &arguments);

    QString introspect(const QString &path) const override;
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

private:
    void dispatch(const QDBusMessage &message);
    void answerPropertyRead(const QDBusMessage &message);
    QString handlePath(const QDBusMessage &message, const QString &kind, const QString &tokenKey) const;

    QDBusConnection m_connection;
    QHash<QString, Answer> m_answers;
    QHash<QString, QVariant> m_properties;
    int m_propertyReads = 0;
    QList<Call> m_calls;
    QString m_lastSession;
};

// For data tables.
Q_DECLARE_METATYPE(FakeDesktopPortal::Answer)
