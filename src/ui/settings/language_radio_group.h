#pragma once

#include "settings/language_choice.h"

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

// The language choice of the settings page: one radio button per language in two columns, each button
// carrying its language code. It reports a user's choice only once it has been armed, so that filling
// it and checking the current language never switches the language.
class LanguageRadioGroup : public QGroupBox, public LanguageChoice {
    Q_OBJECT
public:
    explicit LanguageRadioGroup(QWidget* parent = nullptr);

    void clear() override;
    void addItem(const QString& caption, const QString& code) override;
    int count() const { return static_cast<int>(codes_.size()); }
    QString caption(int index) const;
    QString code(int index) const;
    QRadioButton* button(int index) const;

    // -1 when no button is checked.
    int checkedIndex() const;
    // Checks a button without reporting a choice.
    void setCheckedIndex(int index) override;

    void setArmed(bool armed) override { armed_ = armed; }
    bool armed() const { return armed_; }

signals:
    void languageChosen(int index);

private:
    QButtonGroup* buttons_;
    QGridLayout* grid_;
    QStringList codes_;
    bool armed_ = false;
};
