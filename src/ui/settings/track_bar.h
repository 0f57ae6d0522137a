#pragma once

#include <QSlider>

// A horizontal slider whose thumb jumps straight to the tick under a click, instead of moving one
// page towards it. A press on the thumb itself still drags it; its release reports the position too.
class TrackBar : public QSlider {
    Q_OBJECT
public:
    enum class Kind {
        Page, // the gallery's page bar: a bar of a single page ignores clicks
        Settings // the settings page's bars: a click left of the channel counts as its first pixel
    };

    explicit TrackBar(Kind kind, QWidget* parent = nullptr);

    // While set, the jump moves the thumb without emitting valueChanged; `jumped` then tells the owner,
    // which runs its handler once whether or not the position changed.
    void setSilentJump(bool silent) { silentJump_ = silent; }

    // The tick nearest to `d` pixels into a channel `w` pixels wide; exactly halfway takes the lower tick.
    static int positionForClick(double d, double w, int min, int max);

signals:
    void jumped(int position);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Kind kind_;
    bool silentJump_ = false;
    bool pressedOnHandle_ = false;
};
