#include "UploadDropTarget.h"

#include "UploadPage.h"

#include <QMimeData>

UploadDropTarget::UploadDropTarget(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemAcceptsDrops, true);
}

void UploadDropTarget::setPage(UploadPage *page)
{
    if (m_page == page)
        return;
    m_page = page;
    Q_EMIT pageChanged();
}

void UploadDropTarget::dragEnterEvent(QDragEnterEvent *event)
{
    if (!m_page || !isEnabled() || !UploadPage::acceptsDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    m_page->setIsDragTargeted(true);
}

void UploadDropTarget::dragMoveEvent(QDragMoveEvent *event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void UploadDropTarget::dragLeaveEvent(QDragLeaveEvent *event)
{
    Q_UNUSED(event)
    if (m_page)
        m_page->setIsDragTargeted(false);
}

void UploadDropTarget::dropEvent(QDropEvent *event)
{
    if (m_page && isEnabled() && m_page->handleDrop(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    if (m_page)
        m_page->setIsDragTargeted(false);
    event->ignore();
}
