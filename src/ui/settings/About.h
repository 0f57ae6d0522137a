#pragma once

#include <QDialog>
#include <QPixmap>

#include <functional>

class QLabel;

// The About window: the program's picture, its name and version in the caption, and a panel that
// leads to the program's help. Made for one showing and freed after it.
class TAbout1 : public QDialog {
    Q_OBJECT
public:
    struct Texts {
        QString programName; // S[0]
        QString versionText; // "ver. 4.1"
        QString supportCaption; // the panel's text: the caption of the command it runs
    };

    static constexpr int kWidth = 233;
    static constexpr int kHeight = 314;

    TAbout1(Texts texts, std::function<void()> openSupport, QWidget* owner = nullptr);

    // 1: the main picture, stretched; 2: the alternate picture, at its own size.
    int pictureTag() const { return pictureTag_; }

    // The picture and the panel that leads to the help, for pressing on.
    QLabel& ImgAbout1() const { return *ImgAbout1_; }
    QLabel& Panel2() const { return *Panel2_; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormActivate();
    void ImgAbout1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void showPicture();

    Texts texts_;
    QLabel* ImgAbout1_;
    QLabel* Panel2_;
    std::function<void()> openSupport_;
    QPixmap mainPicture_;
    QPixmap alternatePicture_;
    int pictureTag_ = 1;
};
