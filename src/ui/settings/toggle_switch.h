#pragma once

#include <QAbstractButton>

// An on/off switch. A click toggles it and emits clicked(); setChecked() from code emits no click, so
// loading a stored state never looks like a user's choice.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
