#pragma once

#include "reporter_harness.h"

#include "ui/options/csv_card.h"
#include "ui/options/pdf_setup_card.h"
#include "ui/options/radio_group.h"
#include "ui/popup_script.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

// The report window over a report of stored thumbnails, the options window answered by a script, and
// an empty output folder.
struct ReportExports : ::testing::Test {
    void SetUp() override
    {
        options = std::make_unique<TpopupInfo1>(OptionsWindowSeams{h.main.window->strings(), h.system, {}});
        script = std::make_unique<PopupScript>(*options);
        h.options = options.get();
        h.activated();
        out = outFolder(QStringLiteral("out"));
    }

    // A new empty folder, given as the folder dialog gives it: native, ending in the separator.
    QString outFolder(const QString& name) const
    {
        const QString path = h.folders.filePath(name);
        QDir().mkpath(path);
        return QDir::toNativeSeparators(path) + QDir::separator();
    }

    // A folder that cannot be made: it would lie under a regular file.
    QString unwritableFolder() const
    {
        const QString blocker = h.folders.filePath(QStringLiteral("blocker"));
        QFile file(blocker);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return QDir::toNativeSeparators(blocker + QStringLiteral("/inside")) + QDir::separator();
    }

    QStringList filesIn(const QString& folder) const { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

    // The set-up card answered with a kind (and a per-row count in database mode) and OK.
    static PopupScript::Step pdfCard(int kind, int perRow = 4)
    {
        return [kind, perRow](TpopupInfo1& w) {
            PdfSetupCard& card = w.pdfSetUpCard();
            card.pdfFileRadioGroup().button(kind)->click();
            if (card.inRowRadioGroup().isVisible())
                card.inRowRadioGroup().button(perRow - 2)->click();
            QTest::mouseClick(&card.OKButton(), Qt::LeftButton);
        };
    }
    static PopupScript::Step cancel()
    {
        return [](TpopupInfo1& w) { w.reject(); };
    }

    TReporter1& r() { return *h.reporter; }
    platform::ScriptedDialogs& dialogs() { return h.main.dialogs; }
    QString reportName()
    {
        const report_store::ReportRow* shown = r().shownReportRow();
        return shown ? shown->ReportName : QString();
    }

    ReporterHarness h;
    std::unique_ptr<TpopupInfo1> options;
    std::unique_ptr<PopupScript> script;
    QString out;
};
