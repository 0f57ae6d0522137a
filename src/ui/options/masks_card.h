#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QGroupBox;
class QListWidget;
class QPushButton;

// One line of the mask choice: the file-name pattern and whether it is ticked.
struct MaskChoice {
    QString mask;
    bool checked = false;

    bool operator==(const MaskChoice&) const = default;
};

// The card on which the disk search's file-name patterns are chosen: every pattern in a ticked list,
// one OK button that closes the window.
class MasksCard : public QWidget {
    Q_OBJECT
public:
    explicit MasksCard(QWidget* parent = nullptr);

    // Lists the patterns in order, all ticked, under `heading`.
    void fill(const QString& heading, const QStringList& masks);
    QList<MaskChoice> choices() const;
    QStringList checkedMasks() const;

    const QGroupBox& maskGroupBox() const { return *maskGroupBox_; }
    QListWidget& maskCheckListBox() const { return *maskCheckListBox_; }
    QPushButton& maskBitBtn() const { return *maskBitBtn_; }

signals:
    void okClicked();

private:
    QGroupBox* maskGroupBox_;
    QListWidget* maskCheckListBox_;
    QPushButton* maskBitBtn_;
};
