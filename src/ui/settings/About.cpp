#include "ui/settings/About.h"

#include <QBitmap>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadialGradient>

namespace {

constexpr QSize kMainPictureSize{191, 175};
constexpr QSize kAlternatePictureSize{180, 204};
const QColor kAlternateGround{127, 127, 127};

// The program's mark on black: a lens over a stack of thumbnails.
QPixmap drawMainPicture()
{
    QImage image(kMainPictureSize, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 3; ++i) {
        const QRectF card(30 + i * 14, 40 + i * 12, 70, 56);
        p.setPen(QPen(QColor(200, 170, 230), 2));
        p.setBrush(QColor(70 + i * 30, 30 + i * 10, 110 + i * 25));
        p.drawRoundedRect(card, 6, 6);
    }
    QRadialGradient glass(QPointF(118, 86), 52, QPointF(100, 70));
    glass.setColorAt(0, QColor(230, 210, 255, 190));
    glass.setColorAt(1, QColor(120, 60, 180, 120));
    p.setBrush(glass);
    p.setPen(QPen(QColor(220, 200, 250), 6));
    p.drawEllipse(QPointF(118, 86), 46, 46);
    p.setPen(QPen(QColor(220, 200, 250), 12, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(152, 120), QPointF(178, 148));
    return QPixmap::fromImage(image);
}

// The alternate picture: thumbnails in a grid on a grey ground that is not drawn.
QPixmap drawAlternatePicture()
{
    QImage image(kAlternatePictureSize, QImage::Format_RGB32);
    image.fill(kAlternateGround);
    QPainter p(&image);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col) {
            const QRect cell(12 + col * 56, 14 + row * 47, 44, 36);
            p.fillRect(cell, QColor(90 + row * 35, 40 + col * 30, 150 + row * 20));
            p.setPen(QColor(235, 225, 250));
            p.drawRect(cell);
        }
    p.end();
    QPixmap pixmap = QPixmap::fromImage(image);
    const QColor ground = image.pixelColor(0, image.height() - 1);
    pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(ground.rgb(), Qt::MaskInColor)));
    return pixmap;
}

} // namespace

TAbout1::TAbout1(Texts texts, std::function<void()> openSupport, QWidget* owner)
    : QDialog(owner), texts_(std::move(texts)), openSupport_(std::move(openSupport))
{
    setObjectName(QStringLiteral("About1"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setFixedSize(kWidth, kHeight);

    mainPicture_ = drawMainPicture();
    alternatePicture_ = drawAlternatePicture();

    ImgAbout1_ = new QLabel(this);
    ImgAbout1_->setObjectName(QStringLiteral("ImgAbout1"));
    ImgAbout1_->setGeometry(17, 14, kMainPictureSize.width(), kMainPictureSize.height());
    ImgAbout1_->setAlignment(Qt::AlignCenter);
    ImgAbout1_->setToolTip(texts_.versionText);
    ImgAbout1_->installEventFilter(this);

    Panel2_ = new QLabel(texts_.supportCaption, this);
    Panel2_->setObjectName(QStringLiteral("Panel2"));
    Panel2_->setGeometry(23, 195, 185, 41);
    Panel2_->setAlignment(Qt::AlignCenter);
    Panel2_->setCursor(Qt::PointingHandCursor);
    // Bold 16-pixel letters, smaller when the text would not fit on one line of the panel.
    QFont bold = Panel2_->font();
    bold.setBold(true);
    for (int pixels = 16; pixels >= 10; --pixels) {
        bold.setPixelSize(pixels);
        if (QFontMetrics(bold).horizontalAdvance(texts_.supportCaption) <= Panel2_->width() - 6)
            break;
    }
    Panel2_->setFont(bold);
    Panel2_->installEventFilter(this);

    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setGeometry(80, 242, 75, 25);
    ok->setDefault(true);
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    pictureTag_ = 1;
    showPicture();
}

void TAbout1::FormActivate()
{
    setWindowTitle(texts_.programName + QStringLiteral(", ") + texts_.versionText);
}

void TAbout1::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    QDialog::changeEvent(event);
}

void TAbout1::showEvent(QShowEvent* event)
{
    // Platforms without window activation (offscreen) still get the caption.
    FormActivate();
    QDialog::showEvent(event);
}

void TAbout1::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (size() != QSize(kWidth, kHeight))
        resize(kWidth, kHeight);
}

bool TAbout1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched == ImgAbout1_) {
            ImgAbout1MouseDown(mouse->button(), mouse->modifiers());
            return true;
        }
        if (watched == Panel2_ && event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            if (openSupport_)
                openSupport_();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TAbout1::ImgAbout1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (button != Qt::LeftButton || !(modifiers & Qt::ShiftModifier))
        return;
    pictureTag_ = 3 - pictureTag_;
    showPicture();
}

void TAbout1::showPicture()
{
    const QSize box = ImgAbout1_->size();
    if (pictureTag_ == 2) {
        // Not stretched, but a picture larger than the box shrinks to fit, keeping its shape.
        const QPixmap& picture = alternatePicture_;
        ImgAbout1_->setPixmap(picture.width() > box.width() || picture.height() > box.height()
                                  ? picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                  : picture);
    } else {
        ImgAbout1_->setPixmap(mainPicture_.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
}
