#pragma once

#include <QByteArrayView>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

class LogSink;
struct MainSettings;
class QImage;
class StringTable;
class TthumbView1;
struct ExportProgress;
struct ReportRows;
struct TcontentRec;
struct ThumbViewHost;
struct TsourceFileRec;

namespace platform {
class Shell;
}

// What the report window needs of the main window. The program passes the main window through
// MainWindowReportHost; the report window knows nothing else of it.
class ReportHost {
public:
    virtual ~ReportHost() = default;

    virtual const StringTable& strings() const = 0;
    virtual LogSink& log() = 0;
    virtual const MainSettings& settings() const = 0;
    virtual platform::Shell& shell() = 0;
    // The main window's bounds: the report window lies over them, its left edge moved in.
    virtual QRect mainWindowFrame() const = 0;
    // The main window's "Online Support": its help page, brought to the front.
    virtual void openOnlineSupport() = 0;

    // The folder dialog of the extractions, stored as "LastDirOut"; empty when cancelled.
    virtual std::optional<QString> chooseOutputFolder() = 0;
    // The folder dialog of the exports on "LastPdfDir"; empty when cancelled.
    virtual std::optional<QString> choosePdfFolder() = 0;
    // The process's own temporary folder, and the opening of a file written there for the purpose.
    virtual QString privateTempDir() const = 0;
    virtual void openTemporaryFile(const QString& path, bool chooseProgram) = 0;

    // The main window's PDF maker: the start every PDF command shares, then the report's document or
    // one thumbnail's; the lines the last document left out.
    virtual bool beginPdfCommand(bool databaseMode, const QString& title, const QString& subject) = 0;
    virtual QString makeRowsPdf(ReportRows& rows, const ExportProgress& progress) = 0;
    virtual QString makeOneThumbnailPdf(const QImage& picture, const TsourceFileRec& source, const TcontentRec& entry,
                                        QByteArrayView stored) = 0;
    virtual const QStringList& errorList() const = 0;

    // The main window's services to a single-thumbnail window, and the window while it runs (null once
    // it has ended): the main window hands it its key presses.
    virtual ThumbViewHost thumbViewHost() = 0;
    virtual void setThumbView(TthumbView1* view) = 0;

    // The store's import of the previous store reports, on the main window's progress card: the items
    // done of all and the current item's progress. The first start brings the card forward; the end
    // of the items brings back the card shown before it.
    virtual void showImportProgress(qint64 current, qint64 total) = 0;
    virtual void showImportStepProgress(qint64 current, qint64 total) = 0;
    // A line of the import's failures, for the main window's errors card.
    virtual void addErrorLine(const QString& line) = 0;
};
