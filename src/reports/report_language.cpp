// The report window's texts: the actions' captions, the column titles and the labels, all from the
// language string table.
#include "base/text_ids.h"
#include "reports/TReporter1.h"

#include "base/string_table.h"
#include "reports/report_host.h"
#include "reports/row_table_model.h"

#include <QLabel>
#include <QTableView>

namespace {

struct FieldCaption {
    const char* key;
    int text;
};

// Looked up with the field name lower-cased, so every key must stay lower case; "modifieddate" and
// "modified" share one text, and a field not listed keeps its own name as its title.
constexpr FieldCaption kFieldCaptions[] = {
    {"id", 127},
    {"number", 2},
    {"reportname", 114},
    {"originalname", 3},
    {"modifieddate", 4},
    {"modified", 4},
    {"reportid", 256},
    {"contentid", 257},
    {"contentcomment", 118},
    {"fileext", 94},
    {"externalfileref", 95},
    {"internalfilekey", 96},
    {"imagedimension", 40},
    {"originalthumbsdbid", 252},
    {"extractedfrom", 260},
    {"hashmd5", 172},
};

struct LabelText {
    const char* name;
    int text;
};

// Each name is a key of captionLabels filled by the layout code; an entry that holds no label is
// skipped and gets no text.
constexpr LabelText kLabelTexts[] = {
    {"ReportDbsLabel", 183},        {"ReportTitleLabel", 114},      {"ReportCommentLabel", 115},
    {"ReportInfoHeaderPanel", 116}, {"RepContentHeaderPanel", 117}, {"CommentHeaderPanel", 118},
    {"ReptreeLabel", 91},
};

} // namespace

void TReporter1::buildActions()
{
    actions_ = std::make_unique<ReportActions>(this);
}

QString TReporter1::getFieldCaption(const QString& fieldName) const
{
    // Lower-cased so that, for example, "ReportName" and "reportname" find the same caption.
    const QString key = fieldName.toLower();
    for (const FieldCaption& entry : kFieldCaptions)
        if (key == QLatin1String(entry.key))
            return seams_.main.strings().S(entry.text);
    return fieldName;
}

QString TReporter1::getSearchCountText()
{
    // With no search model yet, the count reads 0.
    return QString::number(searchModel_ ? searchModel_->rowCount() : 0);
}

void TReporter1::applyLanguage()
{
    const StringTable& strings = seams_.main.strings();
    // The brand picture carries a language text, so it is redrawn here as well.
    drawBrandImage();
    // Counted once and used both for the actions' captions and for the search results heading
    // below.
    const QString count = getSearchCountText();
    actions_->applyLanguage(strings, count);
    // Captions are rebuilt in each model's own field order, so each title lands on the column of
    // its field.
    for (RowTableModel* model :
         std::initializer_list<RowTableModel*>{reportsModel_.get(), contentModel_.get(), searchModel_.get()}) {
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
