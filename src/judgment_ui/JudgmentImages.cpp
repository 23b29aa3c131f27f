#include "JudgmentImages.h"

#include "BackendConnection.h"

JudgmentImages::JudgmentImages(QObject *parent)
    : QObject(parent)
{
}

QUrl JudgmentImages::screenshotURL(const QString &screenshotPath)
{
    return screenshotURL(backendProjectURL(), screenshotPath);
}

QUrl JudgmentImages::screenshotURL(const QUrl &projectURL, const QString &screenshotPath)
{
    QString path = screenshotPath;
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    if (path.isEmpty() || !projectURL.isValid())
        return {};
    QUrl url = projectURL;
    QString base = url.path();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    url.setPath(base + QStringLiteral("storage/v1/object/authenticated/screenshots/") + path);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}
