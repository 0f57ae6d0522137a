#include "ui/settings/settings_page.h"

#include "base/errors.h"
#include "base/log_sink.h"
#include "base/string_table.h"
#include "settings/settings_store.h"
#include "ui/settings/Demomaker.h"
#include "ui/settings/language_radio_group.h"
#include "ui/settings/toggle_switch.h"
#include "ui/settings/track_bar.h"
#include "ui/widgets/named.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString secondsText(const StringTable& t, int position)
{
    return QString::number(position) + QLatin1Char(' ') + t.S(Text::Seconds);
}

} // namespace

SettingsPage::SettingsPage(Context context, QWidget* parent) : QWidget(parent), context_(context)
{
    setObjectName(QStringLiteral("settingsPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* strip = named(new QFrame(this), "setMenuPanel");
    auto* stripLayout = new QHBoxLayout(strip);
    ActSetGalleryCardSelect_ = named(new QAction(this), "ActSetGalleryCardSelect");
    ActSetLangCardSelect_ = named(new QAction(this), "ActSetLangCardSelect");
    ActSetDelayCardSelect_ = named(new QAction(this), "ActSetDelayCardSelect");
    QAction* actions[] = {ActSetGalleryCardSelect_, ActSetLangCardSelect_, ActSetDelayCardSelect_};
    const char* buttonNames[] = {"setMenuGalleryBtn", "setMenuLangBtn", "setMenuDelayBtn"};
    for (int i = 0; i < 3; ++i) {
        QToolButton* button = named(new QToolButton(strip), buttonNames[i]);
        button->setDefaultAction(actions[i]);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        stripLayout->addWidget(button);
        connect(actions[i], &QAction::triggered, this,
                [this, action = actions[i]] { ActionSetCardSelectExecute(action); });
    }
    stripLayout->addStretch();
    layout->addWidget(strip);

    setCardPanel_ = named(new QStackedWidget(this), "setCardPanel");
    setGalleryCard_ = named(new QWidget, "setGalleryCard");
    setLangCard_ = named(new QWidget, "setLangCard");
    setDelayCard_ = named(new QWidget, "setDelayCard");
    auto* tempCard = named(new QWidget, "setTempCard");
    for (QWidget* card : {setGalleryCard_, setLangCard_, setDelayCard_, tempCard})
        setCardPanel_->addWidget(card);
    layout->addWidget(setCardPanel_, 1);

    buildGalleryCard();
    auto* langLayout = new QVBoxLayout(setLangCard_);
    langRadioGroup_ = new LanguageRadioGroup(setLangCard_);
    langLayout->addWidget(langRadioGroup_);
    langLayout->addStretch();
    buildDelayCard();
    setCardPanel_->setCurrentWidget(setGalleryCard_);

    connect(bottomPanelToggleSwitch_, &ToggleSwitch::clicked, this, &SettingsPage::bottomPanelToggleSwitchClick);
    connect(rightPanelToggleSwitch_, &ToggleSwitch::clicked, this, &SettingsPage::rightPanelToggleSwitchClick);
}

SettingsPage::~SettingsPage() = default;

void SettingsPage::buildGalleryCard()
{
    auto* cardLayout = new QVBoxLayout(setGalleryCard_);
    auto* grid = named(new QWidget(setGalleryCard_), "setGalleryGridPanel");
    auto* gridLayout = new QGridLayout(grid);
    gridLayout->setColumnStretch(0, 1);
    gridLayout->setColumnStretch(1, 1);
    setTitleGalleryLabel_ = named(new QLabel(grid), "setTitleGalleryLabel");
    rowsLabel_ = named(new QLabel(grid), "rowsLabel");
    colsLabel_ = named(new QLabel(grid), "colsLabel");
    bottomPanelLabel_ = named(new QLabel(grid), "bottomPanelLabel");
    rightPanelLabel_ = named(new QLabel(grid), "rightPanelLabel");
    rowsTrackBar_ = named(new TrackBar(TrackBar::Kind::Settings, grid), "rowsTrackBar");
    colsTrackBar_ = named(new TrackBar(TrackBar::Kind::Settings, grid), "colsTrackBar");
    bottomPanelToggleSwitch_ = named(new ToggleSwitch(grid), "bottomPanelToggleSwitch");
    rightPanelToggleSwitch_ = named(new ToggleSwitch(grid), "rightPanelToggleSwitch");
    for (TrackBar* bar : {rowsTrackBar_, colsTrackBar_})
        bar->setSilentJump(true);

    gridLayout->addWidget(setTitleGalleryLabel_, 0, 0, 1, 2);
    gridLayout->addWidget(rowsLabel_, 1, 0);
    gridLayout->addWidget(rowsTrackBar_, 2, 0);
    gridLayout->addWidget(bottomPanelLabel_, 1, 1);
    gridLayout->addWidget(bottomPanelToggleSwitch_, 2, 1, Qt::AlignLeft);
    gridLayout->addWidget(colsLabel_, 3, 0);
    gridLayout->addWidget(colsTrackBar_, 4, 0);
    gridLayout->addWidget(rightPanelLabel_, 3, 1);
    gridLayout->addWidget(rightPanelToggleSwitch_, 4, 1, Qt::AlignLeft);
    cardLayout->addWidget(grid);

    auto* previewFrame = named(new QFrame(setGalleryCard_), "buttleSizePanel");
    previewFrame->setFrameShape(QFrame::Box);
    auto* panelLayout = new QVBoxLayout(previewFrame);
    demoButtleSizeGridPanel_ = named(new QWidget(previewFrame), "demoButtleSizeGridPanel");
    panelLayout->addWidget(demoButtleSizeGridPanel_);
    cardLayout->addWidget(previewFrame, 1);

    // A click that jumps the thumb runs the layout handler once, even when the position stays.
    for (TrackBar* bar : {rowsTrackBar_, colsTrackBar_})
        connect(bar, &TrackBar::jumped, this, [this] {
            if (layoutHandlersAttached_)
                rowscolsTrackBarChange();
        });
}

void SettingsPage::buildDelayCard()
{
    auto* cardLayout = new QVBoxLayout(setDelayCard_);
    auto* grid = named(new QWidget(setDelayCard_), "delayGridPanel");
    auto* gridLayout = new QVBoxLayout(grid);
    slideShowLabel_ = named(new QLabel(grid), "slideShowLabel");
    pageShowLabel_ = named(new QLabel(grid), "pageShowLabel");
    fileShowLabel_ = named(new QLabel(grid), "fileShowLabel");
    slideShowTrackBar_ = named(new TrackBar(TrackBar::Kind::Settings, grid), "slideShowTrackBar");
    pageShowTrackBar_ = named(new TrackBar(TrackBar::Kind::Settings, grid), "pageShowTrackBar");
    fileShowTrackBar_ = named(new TrackBar(TrackBar::Kind::Settings, grid), "fileShowTrackBar");
    slideShowTrackBar_->setRange(slideDelayRange.min, slideDelayRange.max);
    pageShowTrackBar_->setRange(pageDelayRange.min, pageDelayRange.max);
    fileShowTrackBar_->setRange(fileDelayRange.min, fileDelayRange.max);
    for (QLabel* label : {slideShowLabel_, pageShowLabel_, fileShowLabel_})
        label->setWordWrap(true);
    gridLayout->addWidget(slideShowLabel_);
    gridLayout->addWidget(slideShowTrackBar_);
    gridLayout->addWidget(pageShowLabel_);
    gridLayout->addWidget(pageShowTrackBar_);
    gridLayout->addWidget(fileShowLabel_);
    gridLayout->addWidget(fileShowTrackBar_);
    cardLayout->addWidget(grid);
    cardLayout->addStretch();
}

void SettingsPage::applyGallerySettings()
{
    // setChecked emits no click: loading the states stores nothing and rebuilds nothing.
    bottomPanelToggleSwitch_->setChecked(context_.settings.bottomPanelSetting != QStringLiteral("Off"));
    rightPanelToggleSwitch_->setChecked(context_.settings.rightPanelSetting != QStringLiteral("Off"));
}

void SettingsPage::setPositionsFromSettings()
{
    const MainSettings& s = context_.settings;
    const QSignalBlocker rows(rowsTrackBar_);
    const QSignalBlocker cols(colsTrackBar_);
    const QSignalBlocker slide(slideShowTrackBar_);
    const QSignalBlocker page(pageShowTrackBar_);
    const QSignalBlocker file(fileShowTrackBar_);
    rowsTrackBar_->setRange(s.minRows, s.maxRows);
    rowsTrackBar_->setValue(s.galleryRows);
    colsTrackBar_->setRange(s.minCols, s.maxCols);
    colsTrackBar_->setValue(s.galleryCols);
    slideShowTrackBar_->setValue(s.slideDelay);
    pageShowTrackBar_->setValue(s.pageDelay);
    fileShowTrackBar_->setValue(s.fileDelay);
}

void SettingsPage::attachLayoutHandlers()
{
    if (layoutHandlersAttached_)
        return;
    layoutHandlersAttached_ = true;
    for (TrackBar* bar : {rowsTrackBar_, colsTrackBar_})
        connect(bar, &TrackBar::valueChanged, this, &SettingsPage::rowscolsTrackBarChange);
}

void SettingsPage::attachDelayHandlers()
{
    if (delayHandlersAttached_)
        return;
    delayHandlersAttached_ = true;
    for (TrackBar* bar : {slideShowTrackBar_, pageShowTrackBar_, fileShowTrackBar_})
        connect(bar, &TrackBar::valueChanged, this, [this, bar] { delayTrackBarChange(bar); });
}

void SettingsPage::captionLayoutLabels()
{
    const StringTable& t = context_.strings;
    rowsLabel_->setText(t.S(Text::Rows) + QStringLiteral(": ") + QString::number(rowsTrackBar_->value()));
    colsLabel_->setText(t.S(Text::Columns) + QStringLiteral(": ") + QString::number(colsTrackBar_->value()));
}

void SettingsPage::rowscolsTrackBarChange()
{
    MainSettings& s = context_.settings;
    s.galleryRows = rowsTrackBar_->value();
    s.galleryCols = colsTrackBar_->value();
    s.thumbsPerPage = s.galleryRows * s.galleryCols;
    context_.store.write(SettingName::galleryRows, s.galleryRows);
    context_.store.write(SettingName::galleryCols, s.galleryCols);
    captionLayoutLabels();
    updateLayoutPreview();
    emit layoutChanged(s.galleryRows, s.galleryCols);
}

void SettingsPage::delayTrackBarChange(QObject* sender)
{
    const StringTable& t = context_.strings;
    const QString arrow = QStringLiteral(" -> ");
    slideShowLabel_->setText(t.S(Text::Open) + arrow + t.S(Text::ThumbnailViewCaption) + arrow
                             + t.S(Text::ThumbnailShowStart) + QStringLiteral(". ") + t.S(Text::NextThumbnailDelay)
                             + QStringLiteral(": ") + secondsText(t, slideShowTrackBar_->value()));
    pageShowLabel_->setText(t.S(Text::Open) + arrow + t.S(Text::PageShowStart) + QStringLiteral(". ")
                            + t.S(Text::NextPageDelay) + QStringLiteral(": ")
                            + secondsText(t, pageShowTrackBar_->value()));
    fileShowLabel_->setText(t.S(Text::FileLocator) + arrow + t.S(Text::FileShowStart) + QStringLiteral(". ")
                            + t.S(Text::NextFileDelay) + QStringLiteral(": ")
                            + secondsText(t, fileShowTrackBar_->value()));

    MainSettings& s = context_.settings;
    if (sender == slideShowTrackBar_) {
        s.slideDelay = slideShowTrackBar_->value();
        context_.store.write(SettingName::slideDelay, s.slideDelay);
    } else if (sender == pageShowTrackBar_) {
        s.pageDelay = pageShowTrackBar_->value();
        context_.store.write(SettingName::pageDelay, s.pageDelay);
    } else if (sender == fileShowTrackBar_) {
        s.fileDelay = fileShowTrackBar_->value();
        context_.store.write(SettingName::fileDelay, s.fileDelay);
    }
}

void SettingsPage::bottomPanelToggleSwitchClick()
{
    storePanelSwitch(*bottomPanelToggleSwitch_, context_.settings.bottomPanelSetting, SettingName::drawBottomPanel);
}

void SettingsPage::rightPanelToggleSwitchClick()
{
    storePanelSwitch(*rightPanelToggleSwitch_, context_.settings.rightPanelSetting, SettingName::drawRightPanel);
}

void SettingsPage::storePanelSwitch(const ToggleSwitch& toggle, QString& setting, const QString& name)
{
    setting = toggle.isChecked() ? QStringLiteral("On") : QStringLiteral("Off");
    context_.store.write(name, setting);
    // The preview shows or hides its panels in place; a rebuild waits for the next layout change.
    if (layoutPreview_)
        layoutPreview_->applyPanels(bottomPanelToggleSwitch_->isChecked(), rightPanelToggleSwitch_->isChecked());
}

void SettingsPage::updateLayoutPreview()
{
    const PreviewLayout wanted{rowsTrackBar_->value(), colsTrackBar_->value(), bottomPanelToggleSwitch_->isChecked(),
                               rightPanelToggleSwitch_->isChecked()};
    if (!previewFactory_)
        return;
    try {
        replaceLayoutPreview(layoutPreview_, wanted, [&] {
            return previewFactory_(demoButtleSizeGridPanel_, wanted.rows, wanted.cols, wanted.bottomPanelOn,
                                   wanted.rightPanelOn);
        });
    } catch (const std::exception& error) {
        logError(context_.log, describeException(error), LogCode::caught, {});
    }
}

void SettingsPage::ActionSetCardSelectExecute(QObject* sender)
{
    if (sender == ActSetGalleryCardSelect_)
        setCardPanel_->setCurrentWidget(setGalleryCard_);
    else if (sender == ActSetLangCardSelect_)
        setCardPanel_->setCurrentWidget(setLangCard_);
    else if (sender == ActSetDelayCardSelect_)
        setCardPanel_->setCurrentWidget(setDelayCard_);
}

void SettingsPage::applyLanguage()
{
    const StringTable& t = context_.strings;
    langRadioGroup_->setTitle(t.S(Text::Localization));
    setTitleGalleryLabel_->setText(t.S(Text::ThumbnailGallery));
    bottomPanelLabel_->setText(t.S(Text::BottomToolbarForThumbnailDuplicatedIn));
    rightPanelLabel_->setText(t.S(Text::RightToolbarForThumbnailDuplicatedIn));
    const std::pair<QAction*, int> actions[] = {{ActSetGalleryCardSelect_, Text::ThumbnailGallery},
                                                {ActSetLangCardSelect_, Text::Localization},
                                                {ActSetDelayCardSelect_, Text::Delays}};
    for (const auto& [action, number] : actions) {
        action->setText(t.S(number));
        action->setToolTip(t.S(number));
    }
    delayTrackBarChange(nullptr);
    captionLayoutLabels();
}

void SettingsPage::setLayoutPreviewFactory(LayoutPreviewFactory factory)
{
    previewFactory_ = std::move(factory);
    layoutPreview_.reset();
}

void SettingsPage::releaseLayoutPreview()
{
    layoutPreview_.reset();
}

int SettingsPage::slideDelay() const
{
    return slideShowTrackBar_->value();
}

int SettingsPage::pageDelay() const
{
    return pageShowTrackBar_->value();
}

int SettingsPage::fileDelay() const
{
    return fileShowTrackBar_->value();
}
