#pragma once

#include "ToolbarLayout.h"

#include <QObject>
#include <QString>
#include <qqmlintegration.h>

class LibraryViewModel;

// What the title band across the top of the window shows and does: the history arrows and
// sidebar toggle, the page's title row, the library tools and search, the upload button, and
// the reference bar's title room; its back and forward shortcuts. It reads the window's
// place from the view model that owns it; the band's view reports its widths here. Its kinds
// are ToolbarLayout's (`ToolbarLayout.TitleLead.Glyph` in QML); newItem is None wherever the
// search is hidden.
class LibraryTitleBandState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The library view model owns its title band state")

    // A task that takes the whole window: a reference page, the upload page or the judgment
    // workspace.
    Q_PROPERTY(bool isFocusedTask READ isFocusedTask NOTIFY changed)
    Q_PROPERTY(bool isJudgmentWorkspaceOpen READ isJudgmentWorkspaceOpen NOTIFY changed)
    Q_PROPERTY(QString pageIcon READ pageIcon NOTIFY changed)
    Q_PROPERTY(QString searchPlaceholder READ searchPlaceholder NOTIFY changed)
    Q_PROPERTY(ToolbarLayout::LeadingGroup leadingGroup READ leadingGroup NOTIFY changed)
    Q_PROPERTY(qreal leadingInset READ leadingInsetValue NOTIFY changed) // -1: none
    Q_PROPERTY(ToolbarLayout::TitleLead titleLead READ titleLead NOTIFY changed)
    Q_PROPERTY(bool showsHistoryArrows READ showsHistoryArrows NOTIFY changed)
    Q_PROPERTY(bool showsSidebarToggle READ showsSidebarToggle NOTIFY changed)
    Q_PROPERTY(qreal sidebarToggleX READ sidebarToggleX NOTIFY changed)
    Q_PROPERTY(QString sidebarToggleHelp READ sidebarToggleHelp NOTIFY changed)
    Q_PROPERTY(ToolbarLayout::NewItem newItem READ newItem NOTIFY changed)
    Q_PROPERTY(bool showsViewTools READ showsViewTools NOTIFY changed)
    Q_PROPERTY(bool showsSearch READ showsSearch NOTIFY changed)
    Q_PROPERTY(bool showsUploadButton READ showsUploadButton NOTIFY changed)
    Q_PROPERTY(QString uploadButtonTitle READ uploadButtonTitle NOTIFY changed)
    Q_PROPERTY(bool uploadBackEnabled READ uploadBackEnabled NOTIFY changed)

    // The band's width and, on a reference page, where its leading controls end and how wide
    // its actions are; the reference title gets the room between (0: no title).
    Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY metricsChanged)
    Q_PROPERTY(qreal referenceActionsWidth READ referenceActionsWidth WRITE setReferenceActionsWidth NOTIFY metricsChanged)
    Q_PROPERTY(qreal referenceLeadingExtent READ referenceLeadingExtent WRITE setReferenceLeadingExtent NOTIFY metricsChanged)
    Q_PROPERTY(qreal referenceTitleWidth READ referenceTitleWidthValue NOTIFY metricsChanged)

public:
    explicit LibraryTitleBandState(LibraryViewModel *model);

    bool isFocusedTask() const;
    bool isJudgmentWorkspaceOpen() const;
    QString pageIcon() const;
    QString searchPlaceholder() const;
    ToolbarLayout::LeadingGroup leadingGroup() const;
    qreal leadingInsetValue() const;
    ToolbarLayout::TitleLead titleLead() const;
    bool showsHistoryArrows() const;
    bool showsSidebarToggle() const;
    qreal sidebarToggleX() const;
    QString sidebarToggleHelp() const;
    ToolbarLayout::NewItem newItem() const;
    bool showsViewTools() const;
    bool showsSearch() const;
    bool showsUploadButton() const;
    QString uploadButtonTitle() const;
    bool uploadBackEnabled() const;

    qreal width() const { return m_width; }
    void setWidth(qreal width);
    qreal referenceActionsWidth() const { return m_referenceActionsWidth; }
    void setReferenceActionsWidth(qreal width);
    qreal referenceLeadingExtent() const { return m_referenceLeadingExtent; }
    void setReferenceLeadingExtent(qreal extent);
    qreal referenceTitleWidthValue() const;

    // Ctrl+[: leaves the reference page, returns from the judgment workspace, takes the
    // upload page's back step or goes back, whichever control the band shows. Ctrl+]: forward.
    Q_INVOKABLE void backShortcut();
    Q_INVOKABLE void forwardShortcut();
    // "Upload" prepares a new upload in the chosen category, collection and project;
    // "Continue upload" brings the upload page back.
    Q_INVOKABLE void uploadButtonAction();

Q_SIGNALS:
    void changed();
    void metricsChanged();

private:
    void setMetric(qreal &metric, qreal value);

    LibraryViewModel *m_model;
    qreal m_width = 0;
    qreal m_referenceActionsWidth = 0;
    qreal m_referenceLeadingExtent = 0;
};
