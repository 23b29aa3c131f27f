#pragma once

#include <QPointer>
#include <QQuickItem>

class UploadPage;
Q_MOC_INCLUDE("UploadPage.h")

// The upload page's drop target: takes drags of images and addresses over its area, keeps the
// page's isDragTargeted while one is over it and hands the drop to the page.
class UploadDropTarget : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UploadPage *page READ page WRITE setPage NOTIFY pageChanged)

public:
    explicit UploadDropTarget(QQuickItem *parent = nullptr);

    UploadPage *page() const { return m_page; }
    void setPage(UploadPage *page);

Q_SIGNALS:
    void pageChanged();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QPointer<UploadPage> m_page;
};
