#include "SignInPage.h"

namespace {

const QString style = QStringLiteral(
    "body{font-family:Inter,system-ui,sans-serif;background:#f6f5f3;color:#1d1d1f;display:flex;"
    "justify-content:center;padding-top:12vh;margin:0}"
    "main{background:#fff;border-radius:14px;box-shadow:0 2px 12px rgba(0,0,0,.08);padding:32px;width:320px}"
    "h1{font-size:20px;margin:0 0 8px}p{font-size:14px;color:#555;margin:0 0 20px}"
    "label{display:block;font-size:13px;margin:12px 0 4px}"
    "input{box-sizing:border-box;width:100%;padding:9px 10px;border:1px solid #ccc;border-radius:8px;font-size:14px}"
    "button{margin-top:20px;width:100%;padding:10px;border:0;border-radius:8px;background:#1d1d1f;color:#fff;"
    "font-size:14px;cursor:pointer}.error{color:#b3261e;font-size:13px;margin:12px 0 0}");

QString page(const QString &title, const QString &content)
{
    return QStringLiteral("<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width\"><title>%1</title>"
                          "<style>%2</style></head><body><main>%3</main></body></html>")
        .arg(title.toHtmlEscaped(), style, content);
}

} // namespace

namespace SignInPage {

QString form(const QString &flowId, const QString &action, const QString &error)
{
    QString content = QStringLiteral("<h1>Sign in to Vorla</h1>"
                                     "<p>Use the e-mail address and password of your Vorla account.</p>"
                                     "<form method=\"post\" action=\"%1\">"
                                     "<input type=\"hidden\" name=\"flow_id\" value=\"%2\">"
                                     "<label for=\"email\">E-mail</label>"
                                     "<input id=\"email\" name=\"email\" type=\"email\" autocomplete=\"username\" required autofocus>"
                                     "<label for=\"password\">Password</label>"
                                     "<input id=\"password\" name=\"password\" type=\"password\" "
                                     "autocomplete=\"current-password\" required>")
                          .arg(action.toHtmlEscaped(), flowId.toHtmlEscaped());
    if (!error.isEmpty())
        content += QStringLiteral("<p class=\"error\" role=\"alert\">%1</p>").arg(error.toHtmlEscaped());
    content += QStringLiteral("<button type=\"submit\">Sign in</button></form>");
    return page(QStringLiteral("Sign in to Vorla"), content);
}

QString message(const QString &title, const QString &text)
{
    return page(title, QStringLiteral("<h1>%1</h1><p>%2</p>").arg(title.toHtmlEscaped(), text.toHtmlEscaped()));
}

} // namespace SignInPage
