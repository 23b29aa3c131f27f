#include "PageContent.h"

#include <QMetaEnum>

QString PageContent::name() const
{
    return QString::fromLatin1(QMetaEnum::fromType<Page>().valueToKey(page));
}
