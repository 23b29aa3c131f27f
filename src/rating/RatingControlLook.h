#pragma once

#include <QObject>
#include <qqmlintegration.h>

// The look of a rating-screen button for its state: the base fill (primary colour), the tint
// layer and the outline (tint colour), the whole control's opacity and press scale. The
// style's QML draws exactly these values.
class RatingControlLook : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool pressed MEMBER m_pressed WRITE setPressed NOTIFY changed)
    Q_PROPERTY(bool hovered MEMBER m_hovered WRITE setHovered NOTIFY changed)
    Q_PROPERTY(bool enabled MEMBER m_enabled WRITE setEnabled NOTIFY changed)
    Q_PROPERTY(bool bordered MEMBER m_bordered WRITE setBordered NOTIFY changed)
    Q_PROPERTY(double progress MEMBER m_progress WRITE setProgress NOTIFY changed)
    Q_PROPERTY(bool reduceMotion MEMBER m_reduceMotion WRITE setReduceMotion NOTIFY changed)
    Q_PROPERTY(double baseOpacity READ baseOpacity NOTIFY changed)
    Q_PROPERTY(double baseRadius READ baseRadius NOTIFY changed)
    Q_PROPERTY(double tintOpacity READ tintOpacity NOTIFY changed)
    Q_PROPERTY(double tintRadius READ tintRadius CONSTANT)
    Q_PROPERTY(bool outlineVisible READ outlineVisible NOTIFY changed)
    Q_PROPERTY(double outlineOpacity READ outlineOpacity NOTIFY changed)
    Q_PROPERTY(double opacity READ opacity NOTIFY changed)
    Q_PROPERTY(double scale READ scale NOTIFY changed)

public:
    explicit RatingControlLook(QObject *parent = nullptr);

    void setPressed(bool on) { set(m_pressed, on); }
    void setHovered(bool on) { set(m_hovered, on); }
    void setEnabled(bool on) { set(m_enabled, on); }
    void setBordered(bool on) { set(m_bordered, on); }
    void setProgress(double progress);
    void setReduceMotion(bool on) { set(m_reduceMotion, on); }

    double baseOpacity() const;
    double baseRadius() const { return m_bordered ? 11 : 6; }
    double tintOpacity() const { return m_progress * 0.13; }
    static double tintRadius() { return 11; }
    bool outlineVisible() const { return m_bordered; }
    double outlineOpacity() const;
    double opacity() const { return m_enabled ? 1 : 0.35; }
    double scale() const { return m_pressed && !m_reduceMotion ? 0.98 : 1; }

Q_SIGNALS:
    void changed();

private:
    void set(bool &field, bool on);
    bool hoveredAndEnabled() const { return m_hovered && m_enabled; }

    bool m_pressed = false;
    bool m_hovered = false;
    bool m_enabled = true;
    bool m_bordered = false;
    double m_progress = 0;
    bool m_reduceMotion = false;
};
