#include "WebPages.h"

#include "ServiceDatabase.h"
#include "SqlFragment.h"
#include "UuidValue.h"

#include <QSqlQuery>
#include <QUrl>

namespace {

const QString style = QStringLiteral(
    "body{font-family:Inter,system-ui,sans-serif;background:#f6f5f3;color:#1d1d1f;margin:0;padding:6vh 16px}"
    "main{max-width:720px;margin:0 auto;background:#fff;border-radius:14px;box-shadow:0 2px 12px rgba(0,0,0,.08);padding:32px}"
    "h1{font-size:22px;margin:0 0 8px}p{font-size:15px;color:#444;line-height:1.5}"
    "ul{padding:0;list-style:none}li{margin:10px 0}img{max-width:100%;border-radius:10px;display:block}");

QString page(const QString &title, const QString &content)
{
    return QStringLiteral("<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width\"><title>%1</title>"
                          "<style>%2</style></head><body><main>%3</main></body></html>")
        .arg(title.toHtmlEscaped(), style, content);
}

ServiceResponse textPage(const QString &title, const QStringList &paragraphs, int status = 200)
{
    QString content = QStringLiteral("<h1>") + title.toHtmlEscaped() + QStringLiteral("</h1>");
    for (const QString &paragraph : paragraphs)
        content += QStringLiteral("<p>") + paragraph.toHtmlEscaped() + QStringLiteral("</p>");
    return ServiceResponse::html(page(title, content), status);
}

ServiceResponse notFoundPage()
{
    return textPage(QStringLiteral("Not found"),
                    {QStringLiteral("There is nothing public at this address on this Vorla service.")}, 404);
}

// A path segment of a link, percent-encoded.
QString segment(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString imageOf(const QString &screenshotPath)
{
    if (screenshotPath.isEmpty() || screenshotPath.startsWith(QLatin1String("motion/")))
        return {};
    QString encoded;
    for (const QString &part : screenshotPath.split(QLatin1Char('/')))
        encoded += QLatin1Char('/') + segment(part);
    return QStringLiteral("<img alt=\"\" src=\"/storage/v1/object/public/screenshots") + encoded.toHtmlEscaped() + QStringLiteral("\">");
}

} // namespace

WebPages::WebPages(ServiceDatabase &db, QObject *parent)
    : ServiceEndpoint(parent)
    , m_db(db)
{
}

QCoro::Task<ServiceResponse> WebPages::handle(ServiceRequest request)
{
    co_return answer(request);
}

ServiceResponse WebPages::answer(const ServiceRequest &request)
{
    if (request.method != "GET" && request.method != "HEAD")
        return notFoundPage();
    const QStringList parts = request.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QString first = parts.value(0);
    if (parts.isEmpty())
        return textPage(QStringLiteral("Vorla"), {QStringLiteral("This is the Vorla service running on this computer. "
                                                                 "Open the Vorla app to use it.")});
    if (parts.size() == 1 && first == QLatin1String("terms"))
        return textPage(QStringLiteral("Terms"), {QStringLiteral("This Vorla service runs on your own computer. It keeps your "
                                                                 "account, designs and files in its data folder here and "
                                                                 "sends them nowhere. You are responsible for what you store "
                                                                 "and share with it.")});
    if (parts.size() == 1 && first == QLatin1String("privacy"))
        return textPage(QStringLiteral("Privacy"),
                        {QStringLiteral("Everything you save stays in this service's data folder on this computer. Designs, "
                                        "collections and profiles you mark public can be seen by anyone who can reach this "
                                        "service; nothing else is shown to others. Passwords are kept only as salted hashes.")});
    if (parts.size() == 1 && first == QLatin1String("forgot-password"))
        return textPage(QStringLiteral("Forgot your password?"),
                        {QStringLiteral("This local service sends no e-mail, so it cannot send a reset link. Sign in with "
                                        "another account, or ask whoever runs this service to set a new password for you.")});
    if (parts == QStringList{QStringLiteral("account"), QStringLiteral("integrations")})
        return textPage(QStringLiteral("Integrations"),
                        {QStringLiteral("AI tools connect to your Vorla designs through MCP. See and manage the tools that "
                                        "are connected on the AI tools page of the Vorla app.")});
    if (parts == QStringList{QStringLiteral("product"), QStringLiteral("mcp")})
        return textPage(QStringLiteral("Vorla for AI tools"),
                        {QStringLiteral("With an MCP connection, coding tools such as Claude Code, Codex or Cursor can read "
                                        "the designs you saved and your taste profile while they build interfaces. Connect a "
                                        "tool from the AI tools page of the Vorla app.")});
    if (parts.size() == 2 && first == QLatin1String("ref"))
        return person(parts[1]);
    if (parts.size() == 2 && first == QLatin1String("c"))
        return collection({}, parts[1]);
    if (parts.size() == 1)
        return person(first);
    if (parts.size() == 2)
        return design(first, parts[1]);
    if (parts.size() == 3 && parts[1] == QLatin1String("c"))
        return collection(first, parts[2]);
    return notFoundPage();
}

ServiceResponse WebPages::person(const QString &username)
{
    QSqlQuery profile = m_db.prepare(QStringLiteral("SELECT id, username, display_name FROM profiles WHERE username = ? AND is_profile_public = 1"),
                                     {username});
    if (!profile.exec() || !profile.next())
        return notFoundPage();
    const QString id = profile.value(0).toString();
    const QString name = profile.value(2).toString().isEmpty() ? profile.value(1).toString() : profile.value(2).toString();
    QString content = QStringLiteral("<h1>") + name.toHtmlEscaped() + QStringLiteral("</h1><p>@") + profile.value(1).toString().toHtmlEscaped()
        + QStringLiteral("</p><ul>");
    QSqlQuery designs = m_db.prepare(QStringLiteral("SELECT id, name FROM samples WHERE user_id = ? AND is_public = 1 AND is_archived = 0"
                                                    " ORDER BY created_at DESC LIMIT 100"),
                                     {id});
    designs.exec();
    int count = 0;
    while (designs.next()) {
        ++count;
        content += QStringLiteral("<li><a href=\"/%1/%2\">%3</a></li>")
                       .arg(segment(profile.value(1).toString()).toHtmlEscaped(), designs.value(0).toString(),
                            designs.value(1).toString().toHtmlEscaped());
    }
    content += QStringLiteral("</ul>");
    if (count == 0)
        content += QStringLiteral("<p>No public designs yet.</p>");
    return ServiceResponse::html(page(name, content));
}

ServiceResponse WebPages::design(const QString &username, const QString &id)
{
    const std::optional<QString> key = UuidValue::normalize(id);
    if (!key)
        return notFoundPage();
    QSqlQuery row = m_db.prepare(QStringLiteral("SELECT s.name, s.category_name, s.note, s.screenshot_path FROM samples s"
                                                " JOIN profiles p ON p.id = s.user_id WHERE s.id = ? AND p.username = ?"
                                                " AND s.is_public = 1"),
                                 {*key, username});
    if (!row.exec() || !row.next())
        return notFoundPage();
    const QString name = row.value(0).toString();
    QString content = QStringLiteral("<h1>") + name.toHtmlEscaped() + QStringLiteral("</h1><p>")
        + row.value(1).toString().toHtmlEscaped() + QStringLiteral(" · by <a href=\"/") + segment(username).toHtmlEscaped()
        + QStringLiteral("\">@") + username.toHtmlEscaped() + QStringLiteral("</a></p>");
    if (!row.value(2).toString().isEmpty())
        content += QStringLiteral("<p>") + row.value(2).toString().toHtmlEscaped() + QStringLiteral("</p>");
    content += imageOf(row.value(3).toString());
    return ServiceResponse::htmlWithImages(page(name, content));
}

ServiceResponse WebPages::collection(const QString &username, const QString &slug)
{
    SqlFragment sql;
    sql.append(QStringLiteral("SELECT c.id, c.name, c.description, p.username FROM collections c JOIN profiles p ON p.id = c.user_id"
                              " WHERE c.slug = "))
        .bind(slug)
        .append(QStringLiteral(" AND c.is_public = 1"));
    if (!username.isEmpty())
        sql.append(QStringLiteral(" AND p.username = ")).bind(username);
    sql.append(QStringLiteral(" ORDER BY c.created_at LIMIT 1"));
    QSqlQuery row = m_db.prepare(sql.sql, sql.params);
    if (!row.exec() || !row.next())
        return notFoundPage();
    const QString name = row.value(1).toString();
    QString content = QStringLiteral("<h1>") + name.toHtmlEscaped() + QStringLiteral("</h1><p>A collection by @")
        + row.value(3).toString().toHtmlEscaped() + QStringLiteral("</p>");
    if (!row.value(2).toString().isEmpty())
        content += QStringLiteral("<p>") + row.value(2).toString().toHtmlEscaped() + QStringLiteral("</p>");
    content += QStringLiteral("<ul>");
    QSqlQuery items = m_db.prepare(QStringLiteral("SELECT s.name FROM collection_items i JOIN samples s ON s.id = i.sample_id"
                                                  " WHERE i.collection_id = ? AND s.is_public = 1 ORDER BY i.position, i.added_at LIMIT 200"),
                                   {row.value(0)});
    items.exec();
    while (items.next())
        content += QStringLiteral("<li>") + items.value(0).toString().toHtmlEscaped() + QStringLiteral("</li>");
    content += QStringLiteral("</ul>");
    return ServiceResponse::html(page(name, content));
}
