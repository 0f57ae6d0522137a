#pragma once

#include "reports/report_host.h"
#include "ui/main/main_cards.h"

#include <optional>

class TForm1;

// The main window as the report window sees it.
class MainWindowReportHost final : public ReportHost {
public:
    explicit MainWindowReportHost(TForm1& form) : form_(form) {}

    const StringTable& strings() const override;
    LogSink& log() override;
    const MainSettings& settings() const override;
    platform::Shell& shell() override;
    QRect mainWindowFrame() const override;
    void openOnlineSupport() override;
    std::optional<QString> chooseOutputFolder() override;
    std::optional<QString> choosePdfFolder() override;
    QString privateTempDir() const override;
    void openTemporaryFile(const QString& path, bool chooseProgram) override;
    bool beginPdfCommand(bool databaseMode, const QString& title, const QString& subject) override;
    QString makeRowsPdf(ReportRows& rows, const ExportProgress& progress) override;
    QString makeOneThumbnailPdf(const QImage& picture, const TsourceFileRec& source, const TcontentRec& entry,
                                QByteArrayView stored) override;
    const QStringList& errorList() const override;
    ThumbViewHost thumbViewHost() override;
    void setThumbView(TthumbView1* view) override;
    void showImportProgress(qint64 current, qint64 total) override;
    void showImportStepProgress(qint64 current, qint64 total) override;
    void addErrorLine(const QString& line) override;

private:
    TForm1& form_;
    std::optional<MainCard> cardBeforeImport_; // the card the import's progress card stands in front of
};
