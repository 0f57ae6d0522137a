#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

// A titled group of radio buttons laid out in columns, chosen by index.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(int columns, QWidget* parent = nullptr);

    // Replaces the buttons; none is chosen until setItemIndex.
    void setItems(const QStringList& captions);
    QStringList items() const;
    // -1 when none is chosen.
    int itemIndex() const;
    void setItemIndex(int index);
    QRadioButton* button(int index) const;

signals:
    // The user chose a button.
    void clicked(int index);

private:
    int columns_;
    QButtonGroup* buttons_;
    QGridLayout* grid_;
};
