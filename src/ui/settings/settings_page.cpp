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
    ActSetGalleryCardSelect = named(new QAction(this), "ActSetGalleryCardSelect");
    ActSetLangCardSelect = named(new QAction(this), "ActSetLangCardSelect");
    ActSetDelayCardSelect = named(new QAction(this), "ActSetDelayCardSelect");
    QToolButton** buttons[] = {&setMenuGalleryBtn, &setMenuLangBtn, &setMenuDelayBtn};
    QAction* actions[] = {ActSetGalleryCardSelect, ActSetLangCardSelect, ActSetDelayCardSelect};
    const char* buttonNames[] = {"setMenuGalleryBtn", "setMenuLangBtn", "setMenuDelayBtn"};
    for (int i = 0; i < 3; ++i) {
        QToolButton* button = named(new QToolButton(strip), buttonNames[i]);
        button->setDefaultAction(actions[i]);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        stripLayout->addWidget(button);
        *buttons[i] = button;
        connect(actions[i], &QAction::triggered, this,
                [this, action = actions[i]] { ActionSetCardSelectExecute(action); });
    }
    stripLayout->addStretch();
    layout->addWidget(strip);

    setCardPanel = named(new QStackedWidget(this), "setCardPanel");
    setGalleryCard = named(new QWidget, "setGalleryCard");
    setLangCard = named(new QWidget, "setLangCard");
    setDelayCard = named(new QWidget, "setDelayCard");
    setTempCard = named(new QWidget, "setTempCard");
    for (QWidget* card : {setGalleryCard, setLangCard, setDelayCard, setTempCard})
        setCardPanel->addWidget(card);
    layout->addWidget(setCardPanel, 1);

    buildGalleryCard();
    auto* langLayout = new QVBoxLayout(setLangCard);
    langRadioGroup = new LanguageRadioGroup(setLangCard);
    langLayout->addWidget(langRadioGroup);
    langLayout->addStretch();
    buildDelayCard();
    setCardPanel->setCurrentWidget(setGalleryCard);

    connect(bottomPanelToggleSwitch, &ToggleSwitch::clicked, this, &SettingsPage::bottomPanelToggleSwitchClick);
    connect(rightPanelToggleSwitch, &ToggleSwitch::clicked, this, &SettingsPage::rightPanelToggleSwitchClick);
}

SettingsPage::~SettingsPage() = default;

void SettingsPage::buildGalleryCard()
{
    auto* cardLayout = new QVBoxLayout(setGalleryCard);
    auto* grid = named(new QWidget(setGalleryCard), "setGalleryGridPanel");
    auto* gridLayout = new QGridLayout(grid);
    gridLayout->setColumnStretch(0, 1);
    gridLayout->setColumnStretch(1, 1);
    setTitleGalleryLabel = named(new QLabel(grid), "setTitleGalleryLabel");
    rowsLabel = named(new QLabel(grid), "rowsLabel");
    colsLabel = named(new QLabel(grid), "colsLabel");
    bottomPanelLabel = named(new QLabel(grid), "bottomPanelLabel");
    rightPanelLabel = named(new QLabel(grid), "rightPanelLabel");
    rowsTrackBar = named(new TrackBar(TrackBar::Kind::Settings, grid), "rowsTrackBar");
    colsTrackBar = named(new TrackBar(TrackBar::Kind::Settings, grid), "colsTrackBar");
    bottomPanelToggleSwitch = named(new ToggleSwitch(grid), "bottomPanelToggleSwitch");
    rightPanelToggleSwitch = named(new ToggleSwitch(grid), "rightPanelToggleSwitch");
    for (TrackBar* bar : {rowsTrackBar, colsTrackBar})
        bar->setSilentJump(true);

    gridLayout->addWidget(setTitleGalleryLabel, 0, 0, 1, 2);
    gridLayout->addWidget(rowsLabel, 1, 0);
    gridLayout->addWidget(rowsTrackBar, 2, 0);
    gridLayout->addWidget(bottomPanelLabel, 1, 1);
    gridLayout->addWidget(bottomPanelToggleSwitch, 2, 1, Qt::AlignLeft);
    gridLayout->addWidget(colsLabel, 3, 0);
    gridLayout->addWidget(colsTrackBar, 4, 0);
    gridLayout->addWidget(rightPanelLabel, 3, 1);
    gridLayout->addWidget(rightPanelToggleSwitch, 4, 1, Qt::AlignLeft);
    cardLayout->addWidget(grid);

    buttleSizePanel = named(new QFrame(setGalleryCard), "buttleSizePanel");
    buttleSizePanel->setFrameShape(QFrame::Box);
    auto* panelLayout = new QVBoxLayout(buttleSizePanel);
    demoButtleSizeGridPanel = named(new QWidget(buttleSizePanel), "demoButtleSizeGridPanel");
    panelLayout->addWidget(demoButtleSizeGridPanel);
    cardLayout->addWidget(buttleSizePanel, 1);

    // A click that jumps the thumb runs the layout handler once, even when the position stays.
    for (TrackBar* bar : {rowsTrackBar, colsTrackBar})
        connect(bar, &TrackBar::jumped, this, [this] {
            if (layoutHandlersAttached_)
                rowscolsTrackBarChange();
        });
}

void SettingsPage::buildDelayCard()
{
    auto* cardLayout = new QVBoxLayout(setDelayCard);
    auto* grid = named(new QWidget(setDelayCard), "delayGridPanel");
    auto* gridLayout = new QVBoxLayout(grid);
    slideShowLabel = named(new QLabel(grid), "slideShowLabel");
    pageShowLabel = named(new QLabel(grid), "pageShowLabel");
    fileShowLabel = named(new QLabel(grid), "fileShowLabel");
    slideShowTrackBar = named(new TrackBar(TrackBar::Kind::Settings, grid), "slideShowTrackBar");
    pageShowTrackBar = named(new TrackBar(TrackBar::Kind::Settings, grid), "pageShowTrackBar");
    fileShowTrackBar = named(new TrackBar(TrackBar::Kind::Settings, grid), "fileShowTrackBar");
    slideShowTrackBar->setRange(slideDelayRange.min, slideDelayRange.max);
    pageShowTrackBar->setRange(pageDelayRange.min, pageDelayRange.max);
    fileShowTrackBar->setRange(fileDelayRange.min, fileDelayRange.max);
    for (QLabel* label : {slideShowLabel, pageShowLabel, fileShowLabel})
        label->setWordWrap(true);
    gridLayout->addWidget(slideShowLabel);
    gridLayout->addWidget(slideShowTrackBar);
    gridLayout->addWidget(pageShowLabel);
    gridLayout->addWidget(pageShowTrackBar);
    gridLayout->addWidget(fileShowLabel);
    gridLayout->addWidget(fileShowTrackBar);
    cardLayout->addWidget(grid);
    cardLayout->addStretch();
}

void SettingsPage::applyGallerySettings()
{
    // setChecked emits no click: loading the states stores nothing and rebuilds nothing.
    bottomPanelToggleSwitch->setChecked(context_.settings.bottomPanelSetting != QStringLiteral("Off"));
    rightPanelToggleSwitch->setChecked(context_.settings.rightPanelSetting != QStringLiteral("Off"));
}

void SettingsPage::setPositionsFromSettings()
{
    const MainSettings& s = context_.settings;
    const QSignalBlocker rows(rowsTrackBar);
    const QSignalBlocker cols(colsTrackBar);
    const QSignalBlocker slide(slideShowTrackBar);
    const QSignalBlocker page(pageShowTrackBar);
    const QSignalBlocker file(fileShowTrackBar);
    rowsTrackBar->setRange(s.minRows, s.maxRows);
    rowsTrackBar->setValue(s.galleryRows);
    colsTrackBar->setRange(s.minCols, s.maxCols);
    colsTrackBar->setValue(s.galleryCols);
    slideShowTrackBar->setValue(s.slideDelay);
    pageShowTrackBar->setValue(s.pageDelay);
    fileShowTrackBar->setValue(s.fileDelay);
}

void SettingsPage::attachLayoutHandlers()
{
    if (layoutHandlersAttached_)
        return;
    layoutHandlersAttached_ = true;
    for (TrackBar* bar : {rowsTrackBar, colsTrackBar})
        connect(bar, &TrackBar::valueChanged, this, &SettingsPage::rowscolsTrackBarChange);
}

void SettingsPage::attachDelayHandlers()
{
    if (delayHandlersAttached_)
        return;
    delayHandlersAttached_ = true;
    for (TrackBar* bar : {slideShowTrackBar, pageShowTrackBar, fileShowTrackBar})
        connect(bar, &TrackBar::valueChanged, this, [this, bar] { delayTrackBarChange(bar); });
}

void SettingsPage::captionLayoutLabels()
{
    const StringTable& t = context_.strings;
    rowsLabel->setText(t.S(Text::Rows) + QStringLiteral(": ") + QString::number(rowsTrackBar->value()));
    colsLabel->setText(t.S(Text::Columns) + QStringLiteral(": ") + QString::number(colsTrackBar->value()));
}

void SettingsPage::rowscolsTrackBarChange()
{
    MainSettings& s = context_.settings;
    s.galleryRows = rowsTrackBar->value();
    s.galleryCols = colsTrackBar->value();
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
    slideShowLabel->setText(t.S(Text::Open) + arrow + t.S(Text::ThumbnailViewCaption) + arrow
                            + t.S(Text::ThumbnailShowStart) + QStringLiteral(". ") + t.S(Text::NextThumbnailDelay)
                            + QStringLiteral(": ") + secondsText(t, slideShowTrackBar->value()));
    pageShowLabel->setText(t.S(Text::Open) + arrow + t.S(Text::PageShowStart) + QStringLiteral(". ")
                           + t.S(Text::NextPageDelay) + QStringLiteral(": ")
                           + secondsText(t, pageShowTrackBar->value()));
    fileShowLabel->setText(t.S(Text::FileLocator) + arrow + t.S(Text::FileShowStart) + QStringLiteral(". ")
                           + t.S(Text::NextFileDelay) + QStringLiteral(": ")
                           + secondsText(t, fileShowTrackBar->value()));

    const auto* bar = qobject_cast<const TrackBar*>(sender);
    if (!bar)
        return;
    MainSettings& s = context_.settings;
    const QString name = bar->objectName();
    if (name == QStringLiteral("slideShowTrackBar")) {
        s.slideDelay = bar->value();
        context_.store.write(SettingName::slideDelay, s.slideDelay);
    } else if (name == QStringLiteral("pageShowTrackBar")) {
        s.pageDelay = bar->value();
        context_.store.write(SettingName::pageDelay, s.pageDelay);
    } else if (name == QStringLiteral("fileShowTrackBar")) {
        s.fileDelay = bar->value();
        context_.store.write(SettingName::fileDelay, s.fileDelay);
    }
}

void SettingsPage::bottomPanelToggleSwitchClick()
{
    storePanelSwitch(*bottomPanelToggleSwitch, context_.settings.bottomPanelSetting, SettingName::drawBottomPanel);
}

void SettingsPage::rightPanelToggleSwitchClick()
{
    storePanelSwitch(*rightPanelToggleSwitch, context_.settings.rightPanelSetting, SettingName::drawRightPanel);
}

void SettingsPage::storePanelSwitch(const ToggleSwitch& toggle, QString& setting, const QString& name)
{
    setting = toggle.isChecked() ? QStringLiteral("On") : QStringLiteral("Off");
    context_.store.write(name, setting);
    // The preview shows or hides its panels in place; a rebuild waits for the next layout change.
    if (layoutPreview_)
        layoutPreview_->applyPanels(bottomPanelToggleSwitch->isChecked(), rightPanelToggleSwitch->isChecked());
}

void SettingsPage::updateLayoutPreview()
{
    const PreviewLayout wanted{rowsTrackBar->value(), colsTrackBar->value(), bottomPanelToggleSwitch->isChecked(),
                               rightPanelToggleSwitch->isChecked()};
    if (!previewFactory_)
        return;
    try {
        replaceLayoutPreview(layoutPreview_, wanted, [&] {
            return previewFactory_(demoButtleSizeGridPanel, wanted.rows, wanted.cols, wanted.bottomPanelOn,
                                   wanted.rightPanelOn);
        });
    } catch (const std::exception& error) {
        logError(context_.log, describeException(error), LogCode::caught, {});
    }
}

void SettingsPage::ActionSetCardSelectExecute(QObject* sender)
{
    const auto* action = qobject_cast<const QAction*>(sender);
    if (!action)
        return;
    const QString name = action->objectName();
    if (name == QStringLiteral("ActSetGalleryCardSelect"))
        setCardPanel->setCurrentWidget(setGalleryCard);
    else if (name == QStringLiteral("ActSetLangCardSelect"))
        setCardPanel->setCurrentWidget(setLangCard);
    else if (name == QStringLiteral("ActSetDelayCardSelect"))
        setCardPanel->setCurrentWidget(setDelayCard);
}

void SettingsPage::applyLanguage()
{
    const StringTable& t = context_.strings;
    langRadioGroup->setTitle(t.S(Text::Localization));
    setTitleGalleryLabel->setText(t.S(Text::ThumbnailGallery));
    bottomPanelLabel->setText(t.S(Text::BottomToolbarForThumbnailDuplicatedIn));
    rightPanelLabel->setText(t.S(Text::RightToolbarForThumbnailDuplicatedIn));
    const std::pair<QAction*, int> actions[] = {{ActSetGalleryCardSelect, Text::ThumbnailGallery},
                                                {ActSetLangCardSelect, Text::Localization},
                                                {ActSetDelayCardSelect, Text::Delays}};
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
    return slideShowTrackBar->value();
}

int SettingsPage::pageDelay() const
{
    return pageShowTrackBar->value();
}

int SettingsPage::fileDelay() const
{
    return fileShowTrackBar->value();
}
