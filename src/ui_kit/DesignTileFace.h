#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The still parts of a design tile drawn as one picture: the artwork's well (a rounded
// rectangle `frameHeight` high with a 1-px edge) and the caption line `captionTop` down, the
// title (elided, as wide as it needs) then, `captionSpacing` after it, the subtitle in the rest
// of the line, each centred on the line. The line starts `captionInset` from the left, after
// whatever the tile places there itself, and is at least `minimumCaptionHeight` high. Over
// the well, an outline of the artwork's frame (`frameBorderColor`, `frameBorderWidth` inside
// the well's bounds, rounded to `frameBorderRadius`) where the artwork leaves it to the well
// (an opaque picture draws its own part of it, see RoundedImageItem).
//
// A scrolling grid then draws one texture per tile where it drew a rounded rectangle and two
// texts, each of them again on every frame; the picture is made again only when what it shows
// changes (a reused tile given another design), at the window's pixel ratio.
class DesignTileFace : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString subtitle READ subtitle WRITE setSubtitle NOTIFY subtitleChanged)
    Q_PROPERTY(QFont titleFont READ titleFont WRITE setTitleFont NOTIFY titleFontChanged)
    Q_PROPERTY(QFont subtitleFont READ subtitleFont WRITE setSubtitleFont NOTIFY subtitleFontChanged)
    Q_PROPERTY(QColor titleColor READ titleColor WRITE setTitleColor NOTIFY titleColorChanged)
    Q_PROPERTY(QColor subtitleColor READ subtitleColor WRITE setSubtitleColor NOTIFY subtitleColorChanged)
    Q_PROPERTY(QColor wellColor READ wellColor WRITE setWellColor NOTIFY wellColorChanged)
    Q_PROPERTY(QColor wellBorderColor READ wellBorderColor WRITE setWellBorderColor NOTIFY wellBorderColorChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(QColor frameBorderColor READ frameBorderColor WRITE setFrameBorderColor NOTIFY frameBorderColorChanged)
    Q_PROPERTY(qreal frameBorderWidth READ frameBorderWidth WRITE setFrameBorderWidth NOTIFY frameBorderWidthChanged)
    Q_PROPERTY(qreal frameBorderRadius READ frameBorderRadius WRITE setFrameBorderRadius NOTIFY frameBorderRadiusChanged)
    Q_PROPERTY(qreal frameHeight READ frameHeight WRITE setFrameHeight NOTIFY frameHeightChanged)
    Q_PROPERTY(qreal captionTop READ captionTop WRITE setCaptionTop NOTIFY captionTopChanged)
    Q_PROPERTY(qreal captionInset READ captionInset WRITE setCaptionInset NOTIFY captionInsetChanged)
    Q_PROPERTY(qreal captionSpacing READ captionSpacing WRITE setCaptionSpacing NOTIFY captionSpacingChanged)
    Q_PROPERTY(qreal minimumCaptionHeight READ minimumCaptionHeight WRITE setMinimumCaptionHeight NOTIFY minimumCaptionHeightChanged)
    // The caption line's height: the taller of its texts and `minimumCaptionHeight`.
    Q_PROPERTY(qreal captionHeight READ captionHeight NOTIFY layoutChanged)
    // Where the title and the subtitle are drawn, in the item (empty when not drawn).
    Q_PROPERTY(QRectF titleRect READ titleRect NOTIFY layoutChanged)
    Q_PROPERTY(QRectF subtitleRect READ subtitleRect NOTIFY layoutChanged)

public:
    explicit DesignTileFace(QQuickItem *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title) { assign(m_title, title, &DesignTileFace::titleChanged, &m_titleAdvance); }
    QString subtitle() const { return m_subtitle; }
    void setSubtitle(const QString &subtitle)
    {
        assign(m_subtitle, subtitle, &DesignTileFace::subtitleChanged, &m_subtitleAdvance);
    }
    QFont titleFont() const { return m_titleFont; }
    void setTitleFont(const QFont &font) { assign(m_titleFont, font, &DesignTileFace::titleFontChanged, &m_titleAdvance); }
    QFont subtitleFont() const { return m_subtitleFont; }
    void setSubtitleFont(const QFont &font)
    {
        assign(m_subtitleFont, font, &DesignTileFace::subtitleFontChanged, &m_subtitleAdvance);
    }
    QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor &color) { assign(m_titleColor, color, &DesignTileFace::titleColorChanged); }
    QColor subtitleColor() const { return m_subtitleColor; }
    void setSubtitleColor(const QColor &color) { assign(m_subtitleColor, color, &DesignTileFace::subtitleColorChanged); }
    QColor wellColor() const { return m_wellColor; }
    void setWellColor(const QColor &color) { assign(m_wellColor, color, &DesignTileFace::wellColorChanged); }
    QColor wellBorderColor() const { return m_wellBorderColor; }
    void setWellBorderColor(const QColor &color) { assign(m_wellBorderColor, color, &DesignTileFace::wellBorderColorChanged); }
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius) { assign(m_cornerRadius, radius, &DesignTileFace::cornerRadiusChanged); }
    QColor frameBorderColor() const { return m_frameBorderColor; }
    void setFrameBorderColor(const QColor &color)
    {
        assign(m_frameBorderColor, color, &DesignTileFace::frameBorderColorChanged);
    }
    qreal frameBorderWidth() const { return m_frameBorderWidth; }
    void setFrameBorderWidth(qreal width) { assign(m_frameBorderWidth, width, &DesignTileFace::frameBorderWidthChanged); }
    qreal frameBorderRadius() const { return m_frameBorderRadius; }
    void setFrameBorderRadius(qreal radius)
    {
        assign(m_frameBorderRadius, radius, &DesignTileFace::frameBorderRadiusChanged);
    }
    qreal frameHeight() const { return m_frameHeight; }
    void setFrameHeight(qreal height) { assign(m_frameHeight, height, &DesignTileFace::frameHeightChanged); }
    qreal captionTop() const { return m_captionTop; }
    void setCaptionTop(qreal top) { assign(m_captionTop, top, &DesignTileFace::captionTopChanged); }
    qreal captionInset() const { return m_captionInset; }
    void setCaptionInset(qreal inset) { assign(m_captionInset, inset, &DesignTileFace::captionInsetChanged); }
    qreal captionSpacing() const { return m_captionSpacing; }
    void setCaptionSpacing(qreal spacing) { assign(m_captionSpacing, spacing, &DesignTileFace::captionSpacingChanged); }
    qreal minimumCaptionHeight() const { return m_minimumCaptionHeight; }
    void setMinimumCaptionHeight(qreal height) { assign(m_minimumCaptionHeight, height, &DesignTileFace::minimumCaptionHeightChanged); }

    qreal captionHeight() const { return m_layout.captionHeight; }
    QRectF titleRect() const { return m_layout.title.rect; }
    QRectF subtitleRect() const { return m_layout.subtitle.rect; }
    // The texts as drawn (elided to their width); empty when not drawn.
    QString shownTitle() const { return m_layout.title.text; }
    QString shownSubtitle() const { return m_layout.subtitle.text; }

    // The picture the item shows (null before the first polish or while empty). For tests.
    QImage picture() const { return m_picture; }

Q_SIGNALS:
    void titleChanged();
    void subtitleChanged();
    void titleFontChanged();
    void subtitleFontChanged();
    void titleColorChanged();
    void subtitleColorChanged();
    void wellColorChanged();
    void wellBorderColorChanged();
    void cornerRadiusChanged();
    void frameBorderColorChanged();
    void frameBorderWidthChanged();
    void frameBorderRadiusChanged();
    void frameHeightChanged();
    void captionTopChanged();
    void captionInsetChanged();
    void captionSpacingChanged();
    void minimumCaptionHeightChanged();
    void layoutChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void updatePolish() override;
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;

private:
    struct Line
    {
        QString text;
        QRectF rect;
        qreal ascent = 0;
    };
    struct Layout
    {
        Line title;
        Line subtitle;
        qreal captionHeight = 0;
    };

    // `advance`: the measured width that the change makes stale.
    template<typename T>
    void assign(T &member, const T &value, void (DesignTileFace::*changed)(), std::optional<qreal> *advance = nullptr)
    {
        if (member == value)
            return;
        member = value;
        if (advance)
            advance->reset();
        Q_EMIT(this->*changed)();
        relayout();
    }
    void relayout();
    QImage paint(qreal ratio) const;

    QString m_title;
    QString m_subtitle;
    QFont m_titleFont;
    QFont m_subtitleFont;
    QColor m_titleColor = Qt::black;
    QColor m_subtitleColor = Qt::gray;
    QColor m_wellColor = Qt::transparent;
    QColor m_wellBorderColor = Qt::transparent;
    qreal m_cornerRadius = 0;
    QColor m_frameBorderColor = Qt::transparent;
    qreal m_frameBorderWidth = 0;
    qreal m_frameBorderRadius = 0;
    qreal m_frameHeight = 0;
    qreal m_captionTop = 0;
    qreal m_captionInset = 0;
    qreal m_captionSpacing = 0;
    qreal m_minimumCaptionHeight = 0;
    // Each text's advance in its font, measured once per text and font: a reused tile given
    // another design changes its title and then its subtitle, and lays out after each.
    std::optional<qreal> m_titleAdvance;
    std::optional<qreal> m_subtitleAdvance;
    Layout m_layout;
    QImage m_picture;
    bool m_textureDirty = false;
};
