#pragma once

#include "platform/special_folders.h"
#include "report_store/recordset_file.h"
#include "report_store/report_store.h"
#include "report_store/store_harness.h"
#include "report_store/thumb_writer.h"
#include "reports/TReporter1.h"
#include "reports/report_gallery.h"
#include "reports/report_thumbnail_source.h"
#include "reports/row_table_model.h"
#include "support/image_fixtures.h"
#include "ui/gallery/Gallerymaker.h"
#include "ui/gallery/gallery_picture.h"
#include "ui/hosts/main_window_report_host.h"
#include "ui/options/popupInfo1.h"
#include "ui/thumbview/thumbView.h"
#include "ui/window_harness.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

// A main window over fakes and a report window whose application-data and temporary folders lie in
// a temporary directory of their own. It stands in for the user in the single-thumbnail window and
// counts the beeps.
struct ReporterHarness : ReportViewSeams, Beeper {
    WindowHarness main;
    std::unique_ptr<MainWindowReportHost> host; // the report window's view of the main window
    QTemporaryDir folders;
    platform::SystemInfo system;
    QString appData = folders.filePath(QStringLiteral("appdata")) + QLatin1Char('/');
    QString temp = folders.filePath(QStringLiteral("temp")) + QLatin1Char('/');
    std::unique_ptr<TReporter1> reporter;
    TpopupInfo1* options = nullptr; // the options window a test made, handed to both windows
    int beeps = 0;
    QList<int> viewStarts; // the Id each single-thumbnail window started on
    std::function<void(TthumbView1&)> inThumbView; // what the user does in it
    // The one-thumbnail document the single-thumbnail window asks for; empty: the window makes it.
    std::function<void(int contentId)> documented;

    // The single-thumbnail window is not run modally: the test acts as the user in it.
    void runThumbView(TthumbView1& view) override
    {
        viewStarts << view.currentIndex();
        if (inThumbView)
            inThumbView(view);
    }
    void documentContentRow(TReporter1& window, int contentId) override
    {
        if (documented)
            documented(contentId);
        else
            window.RepCreatePDFfromSelectedExecute(contentId);
    }
    void beep() override { ++beeps; }

    explicit ReporterHarness(int screenWidth = 1920)
    {
        system.screenWidthOverride = screenWidth;
        QDir().mkpath(appData);
        QDir().mkpath(temp);
        main.start();
    }

    TReporter1& make()
    {
        // A test may start the main window again: the window made before goes first, with its host.
        reporter.reset();
        host = std::make_unique<MainWindowReportHost>(*main.window);
        reporter = std::make_unique<TReporter1>(ReporterSeams{*host, main.dialogs, system,
                                                              [this](int kind) {
                                                                  if (kind == platform::FolderKind::appData)
                                                                      return appData;
                                                                  if (kind == platform::FolderKind::temporary)
                                                                      return temp;
                                                                  return QString();
                                                              },
                                                              options, *this, *this});
        if (options)
            main.window->attachOptionsWindow(*options);
        return *reporter;
    }

    // Made and activated: the store is started on an empty folder.
    TReporter1& activated()
    {
        make().FormActivate();
        return *reporter;
    }

    QString storeFolder() const { return appData + QStringLiteral("Orvane/db4/"); }
    QString storeFile(const QString& name) const { return storeFolder() + name; }

    // Adds a thumbnail to the selected report through the store's writer.
    int add(const QByteArray& bytes, const QString& name)
    {
        report_store::ContentRow fields;
        fields.OriginalName = name;
        report_store::SourceRow source;
        source.FilePath = folders.path();
        source.FileName = QStringLiteral("thumbcache_96.db");
        const int reportId = reporter->shownReportId();
        const int id = report_store::addThumbnail(reporter->store(), reportId, bytes, fields, source).contentId;
        reporter->showStoreChanges();
        return id;
    }

    // Adds `count` distinct small JPEGs and selects the report again, as a user would see it.
    void addJpegs(int count)
    {
        for (int i = 1; i <= count; ++i)
            add(fixtures::solidJpeg(8 + i % 7, 6 + i / 7, QColor::fromHsv((i * 37) % 360, 200, 40 + i)),
                QStringLiteral("pic%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
        reselect();
    }

    void reselect() { reporter->showReport(reporter->shownReportId()); }

    // The cells' picture tags in order.
    QList<int> cellTags() const
    {
        QList<int> tags;
        for (int i = 0; i < reporter->pageSize(); ++i)
            tags << reporter->gallery().cellImage(i)->tag();
        return tags;
    }
    // The content row of this thumbnail (by Id, or by its original name) chosen, as a click on it
    // chooses it; false when the shown report has no such row.
    bool chooseContent(int id)
    {
        return chooseContentWhere([id](const report_store::ContentRow& row) { return row.Id == id; });
    }
    bool chooseContentNamed(const QString& name)
    {
        return chooseContentWhere([&name](const report_store::ContentRow& row) { return row.OriginalName == name; });
    }
    template <class Predicate>
    bool chooseContentWhere(Predicate wanted)
    {
        const int row = reporter->contentModel().findRow(wanted);
        if (row < 0)
            return false;
        reporter->showContentRow(&reporter->contentModel().rowAt(row));
        return true;
    }
    // Writes one field of the chosen row into the store, shows the report again and chooses the row:
    // what a damaged or foreign store file would hold.
    void storeField(const QString& field, const report_store::FieldValue& value)
    {
        const int id = reporter->currentContentId();
        report_store::updateWhere(reporter->store().contentPath(reporter->shownReportId()), QStringLiteral("Id"), id,
                                  {{field, value}});
        reselect();
        chooseContent(id);
    }

    // The chosen content row; a row of nothing when none is chosen.
    report_store::ContentRow currentRow() const
    {
        const report_store::ContentRow* row = reporter->currentContentRow();
        return row ? *row : report_store::ContentRow{};
    }

    // The place of the chosen row in the content grid, counted from 1; 0 when none is chosen.
    int currentRecNo() const
    {
        const int id = reporter->currentContentId();
        return id == 0 ? 0 : reporter->contentModel().rowOfId(id) + 1;
    }

    // The Id of the content row that is current.
    int currentContentId() const { return reporter->currentContentId(); }
};

// A right click on a cell's picture, as the user makes it; the menu that opens.
inline QMenu* rightClick(TReporter1& r, int cell)
{
    CellPicture* picture = r.gallery().cellImage(cell);
    const QPoint at = picture->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, picture->mapToGlobal(at));
    QApplication::sendEvent(picture, &event);
    return &r.galleryPopupMenu();
}

inline QAction* menuItem(QMenu* menu, const char* name)
{
    for (QAction* item : menu->actions())
        if (item->objectName() == QLatin1String(name))
            return item;
    return nullptr;
}

// Chooses the named entry of the menu of a cell's picture, as the user picks it.
inline void chooseFromCellMenu(TReporter1& r, int cell, const char* name)
{
    QMenu* menu = rightClick(r, cell);
    menu->hide();
    QAction* item = menuItem(menu, name);
    ASSERT_TRUE(item && item->isEnabled()) << name;
    item->trigger();
}
