// The report window's texts: the actions with their pictures and captions, the column titles and the
// labels, all from the language string table.
#include "reports/TReporter1.h"
#include "base/text_ids.h"

#include "reports/recordset_model.h"
#include "ui/widgets/image_list.h"
#include "ui/main/thumbsDbEngine1.h"

#include <QAction>
#include <QLabel>
#include <QTableView>

namespace {

// caption 0 means the action shows only a hint; hintIsCaption copies the caption into the hint.
struct ActionText {
    const char* name;
    int image;
    int caption;
    int hint;
};

constexpr ActionText kActionTexts[] = {
    {"exitAct", ImageIndex::quit, 0, 185},
    {"RepActionActualSize", ImageIndex::actualSize, 11, 11},
    {"RepActionBestFit", ImageIndex::bestFit, 10, 10},
    {"RepActionLeftRotate", ImageIndex::rotateLeft, 12, 12},
    {"RepActionRightRotate", ImageIndex::rotateRight, 13, 13},
    {"RepActionOpenViaShell", ImageIndex::view, 17, 17},
    {"RepActionOrigView", ImageIndex::fileInfo, 29, 29},
    {"RepActionOpenWith", ImageIndex::openWith, 25, 25},
    {"RepActionView", ImageIndex::view, 184, 184},
    {"RepContActionView", ImageIndex::view, 184, 184},
    {"RepActionExtractSelected", ImageIndex::extract, 24, 24},
    {"RepActionCreatePDF", ImageIndex::pdf, 199, 199},
    {"RepContActionExtractSelected", ImageIndex::extract, 24, 24},
    {"RepContActionCreatePDF", ImageIndex::pdf, 199, 199},
    {"RepContActionOpenWith", ImageIndex::openWith, 25, 25},
    {"RepContActionOrigView", ImageIndex::fileInfo, 29, 29},
    {"RepContActionOpenViaShell", ImageIndex::view, 17, 17},
    {"ActionUpdateReport", ImageIndex::settings, 113, 113},
    {"ActionAddReport", ImageIndex::addToReport, 111, 111},
    {"ActionDeleteReport", ImageIndex::quit, 112, 112},
    {"ActionUpdateReportName", ImageIndex::settings, 128, 128},
    {"ActionUpdateReportComment", ImageIndex::settings, 129, 129},
    {"ActionHideSearch", ImageIndex::search, 253, 253},
    {"ActionShowSearch", ImageIndex::search, 254, 254},
    {"ActionCreatePDFfromReport", ImageIndex::pdf, 134, 134},
    {"ActionCSVExportfromReport", ImageIndex::extract, 168, 168},
    {"ActionUpdateComment", ImageIndex::settings, 119, 119},
    {"ActionDeleteComment", ImageIndex::quit, 120, 120},
};

struct FieldCaption {
    const char* key;
    int text;
};

constexpr FieldCaption kFieldCaptions[] = {
    {"id", 127},           {"number", 2},           {"reportname", 114},      {"originalname", 3},
    {"modifieddate", 4},   {"modified", 4},         {"reportid", 256},        {"contentid", 257},
    {"contentcomment", 118}, {"fileext", 94},       {"externalfileref", 95},  {"internalfilekey", 96},
    {"imagedimension", 40}, {"originalthumbsdbid", 252}, {"extractedfrom", 260}, {"hashmd5", 172},
};

struct LabelText {
    const char* name;
    int text;
};

constexpr LabelText kLabelTexts[] = {
    {"ReportDbsLabel", 183},        {"ReportTitleLabel", 114},      {"ReportCommentLabel", 115},
    {"ReportInfoHeaderPanel", 116}, {"RepContentHeaderPanel", 117}, {"CommentHeaderPanel", 118},
    {"ReptreeLabel", 91},
};

} // namespace

void TReporter1::buildActions()
{
    for (const ActionText& entry : kActionTexts) {
        auto* act = new QAction(this);
        act->setObjectName(QString::fromLatin1(entry.name));
        act->setIcon(imageListIcon(entry.image));
        act->setProperty("imageIndex", entry.image);
        actions_.push_back(act);
    }
}

QAction* TReporter1::action(const QString& name) const
{
    for (QAction* act : actions_)
        if (act->objectName() == name)
            return act;
    return nullptr;
}

QList<QAction*> TReporter1::recordMenuActions() const
{
    QList<QAction*> list;
    for (const char* name : {"RepContActionView", "RepContActionExtractSelected", "RepContActionOpenViaShell",
                             "RepContActionOpenWith", "RepContActionCreatePDF", "RepContActionOrigView"})
        list << action(QString::fromLatin1(name));
    return list;
}

QList<QAction*> TReporter1::galleryMenuActions() const
{
    QList<QAction*> list;
    for (const char* name : {"RepActionLeftRotate", "RepActionRightRotate", "RepActionBestFit", "RepActionActualSize",
                             "RepActionExtractSelected", "RepActionCreatePDF", "RepActionView", "RepActionOpenViaShell",
                             "RepActionOpenWith", "RepActionOrigView"})
        list << action(QString::fromLatin1(name));
    return list;
}

QString TReporter1::getFieldCaption(const QString& fieldName) const
{
    const QString key = fieldName.toLower();
    for (const FieldCaption& entry : kFieldCaptions)
        if (key == QLatin1String(entry.key))
            return seams_.main.strings().S(entry.text);
    return fieldName;
}

QString TReporter1::getSearchCountText()
{
    if (!store_ || !dm().searchThumbsADS.isOpen())
        return QStringLiteral("0");
    return QString::number(dm().searchThumbsADS.recordCount());
}

void TReporter1::applyLanguage()
{
    const StringTable& strings = seams_.main.strings();
    drawBrandImage();
    const QString count = getSearchCountText();
    for (const ActionText& entry : kActionTexts) {
        QAction* act = action(QString::fromLatin1(entry.name));
        if (entry.caption)
            act->setText(strings.S(entry.caption));
        QString hint = strings.S(entry.hint);
        if (act->objectName() == QLatin1String("ActionHideSearch") || act->objectName() == QLatin1String("ActionShowSearch"))
            hint += QStringLiteral(": ") + count;
        act->setToolTip(hint);
        if (!entry.caption)
            act->setText(hint);
    }
    for (RecordsetModel* model : {reportsModel_.get(), contentModel_.get(), searchModel_.get()}) {
        QStringList captions;
        for (const QString& field : model->fields())
            captions << getFieldCaption(field);
        model->setCaptions(captions);
    }
    for (const LabelText& entry : kLabelTexts)
        if (QLabel* label = captionLabels[QString::fromLatin1(entry.name)])
            label->setText(strings.S(entry.text));
    searchResultsPanel->setText(strings.S(Text::SearchResults) + QStringLiteral(": ") + count);
}
