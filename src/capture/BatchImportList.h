#pragma once

#include <QCoroTask>
#include <QList>
#include <QStringList>
#include <QUrl>

// The items of a batch import, from the files and folders the user dropped, in their order. A
// folder gives its own image files (by extension, any case; no sub-folder entered, no link
// that leads out of it followed), in name order; anything else is taken as it is and proves
// itself an image or not when it is loaded.
namespace BatchImportList {

// "png", "jpg", "jpeg", "tiff", "heic", "webp".
const QStringList &imageExtensions();

// Blocking (it reads folders): call it off the GUI thread, or use itemsAsync.
QList<QUrl> items(const QList<QUrl> &urls);

QCoro::Task<QList<QUrl>> itemsAsync(QList<QUrl> urls);

} // namespace BatchImportList
