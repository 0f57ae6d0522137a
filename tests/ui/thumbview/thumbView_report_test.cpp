// The single-thumbnail window over a report's stored thumbnails, with a fake report window behind it:
// the walk over the Ids that exist, the drawing and caption of the record shown, and the commands it
// hands back for that record.
#include "ui/thumbview/thumbView.h"

#include "base/log_sink.h"
#include "base/string_table.h"
#include "base/thumb_list.h"
#include "ui/gallery/gallery_picture.h"
#include "ui/gallery/list_thumbnail_source.h"
#include "ui/gallery/thumbnail_source.h"

#include <QAction>
#include <QGroupBox>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// A report's stored thumbnails as the report window's source gives them: the rows with the given Ids,
// in the order given (the grid's order), named "t<Id>.jpg", each drawn as a picture of 50 + Id by 40
// pixels unless the Id is in `blank`; the Ids drawn are noted.
class FakeReportSource final : public ThumbnailSource {
public:
    FakeReportSource(const std::vector<int>& ids, const std::set<int>& blank, std::vector<int>& drawn)
        : ids_(ids), blank_(blank), drawn_(drawn)
    {}
    int count() const override { return int(ids_.size()); }
    QString caption(int item) const override { return QStringLiteral("t%1.jpg").arg(ids_[size_t(item)]); }
    QString hint(int) const override { return {}; }
    bool isChecked(int) const override { return false; }
    void setChecked(int, bool) override {}
    void draw(int item, QImage& target, int) override
    {
        const int id = ids_[size_t(item)];
        drawn_.push_back(id);
        target = QImage();
        if (blank_.count(id))
            return;
        target = QImage(50 + id, 40, QImage::Format_RGB32);
        target.fill(Qt::darkCyan);
    }
    int angle(int) const override { return 0; }
    void setAngle(int, int) override {}
    bool stretched(int) const override { return true; }
    void setStretched(int, bool) override {}
    QString originalPath(int) const override { return {}; }
    ThumbnailDetails details(int item, QSize) const override { return {caption(item), {}}; }
    int contentId(int item) const { return ids_[size_t(item)]; }

private:
    const std::vector<int>& ids_;
    const std::set<int>& blank_;
    std::vector<int>& drawn_;
};

struct ReportViewFixture : ::testing::Test {
    // The report window's rows and the one chosen there, which the window starts on.
    void openContent(const std::vector<int>& ids, int currentId)
    {
        contentIds = ids;
        chosenId = currentId;
        opened = true;
    }

    ThumbViewHost host()
    {
        ThumbViewHost h{noList,
                        strings,
                        log,
                        [] { return static_cast<TthumbCache*>(nullptr); },
                        {},
                        {},
                        [] { return 5; },
                        {},
                        [] { return QRect(0, 0, 1280, 800); },
                        0,
                        {},
                        {},
                        {},
                        {}};
        if (opened) {
            h.report.source = &source;
            h.report.contentId = [this](int item) { return source.contentId(item); };
            h.report.startId = chosenId;
        }
        h.report.fillDetails = [this](QTreeWidget* tree, int id) {
            tree->clear();
            tree->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("t%1.jpg").arg(id)}));
        };
        h.report.extract = [this](int id) { extracted.push_back(id); };
        h.report.createPdf = [this](int id) { documented.push_back(id); };
        return h;
    }

    StringTable strings;
    MemoryLogSink log;
    ThumbList list;
    ListThumbnailSource noList{list, [](int, QImage&, int) {}}; // report mode walks the report's source alone
    std::vector<int> contentIds;
    int chosenId = 0;
    bool opened = false; // false: no report is shown
    std::set<int> blank;
    std::vector<int> drawn;
    std::vector<int> extracted;
    std::vector<int> documented;
    FakeReportSource source{contentIds, blank, drawn};
};

TEST_F(ReportViewFixture, StepsThroughTheIdsThatExistInAscendingOrder)
{
    // Ids as a sorted grid and deletions leave them: unordered, with gaps.
    const struct {
        std::vector<int> ids;
        int start;
        std::vector<int> forward; // the Ids shown by successive next commands
        std::vector<int> backward; // and by successive previous commands from the start
    } cases[] = {
        {{5, 1, 2}, 1, {2, 5, 1, 2}, {5, 2, 1}},
        {{3}, 3, {3, 3}, {3}},
        {{10, 4, 7, 1}, 7, {10, 1, 4, 7}, {4, 1, 10, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        openContent(c.ids, c.start);
        TthumbView1 view(host(), ThumbViewMode::report);
        EXPECT_EQ(view.currentIndex(), c.start);
        EXPECT_EQ(view.firstIndex(), *std::min_element(c.ids.begin(), c.ids.end()));
        EXPECT_EQ(view.indexBound(), *std::max_element(c.ids.begin(), c.ids.end()) + 1);
        for (int id : c.forward) {
            view.nextActExecute();
            EXPECT_EQ(view.currentIndex(), id);
            EXPECT_EQ(drawn.back(), id) << "the record drawn is the one stepped to";
            EXPECT_EQ(view.thumbImage()->picture().width(), 50 + id);
        }
        TthumbView1 back(host(), ThumbViewMode::report);
        for (int id : c.backward) {
            back.prevActExecute();
            EXPECT_EQ(back.currentIndex(), id);
        }
        opened = false;
    }
}

TEST_F(ReportViewFixture, ShowsTheRecordWithItsIdInTheCaptionAndItsDetails)
{
    openContent({1, 2, 5}, 2);
    TthumbView1 view(host(), ThumbViewMode::report);
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Thumbnail # 2. t2.jpg"));
    EXPECT_EQ(view.thumbImage()->picture().size(), QSize(52, 40));
    ASSERT_EQ(view.ThumbDetailsTreeView()->topLevelItemCount(), 1);
    EXPECT_EQ(view.ThumbDetailsTreeView()->topLevelItem(0)->text(0), QStringLiteral("t2.jpg"));
    EXPECT_TRUE(view.sizesRadioGroup()->isHidden());
    // Report mode has no add or search on its bar; the PDF command is there and works.
    EXPECT_FALSE(view.actions().addToReportAct->isVisible());
    EXPECT_FALSE(view.actions().searchInReportsAct->isVisible());
    EXPECT_TRUE(view.actions().CreatePDFfromSelected->isEnabled());
    EXPECT_NE(view.viewToolBar()->widgetForAction(view.actions().CreatePDFfromSelected), nullptr);

    // A record that draws nothing shows no picture; its caption still names it, and the Id the report
    // window chose stays the one it opened on.
    blank = {5};
    view.nextActExecute();
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Thumbnail # 5. t5.jpg"));
    EXPECT_FALSE(view.thumbImage()->hasPicture());
    EXPECT_EQ(chosenId, 2);
}

TEST_F(ReportViewFixture, ExtractionAndPdfAreHandedTheRecordShown)
{
    openContent({1, 2, 5}, 1);
    TthumbView1 view(host(), ThumbViewMode::report);
    view.nextActExecute();
    view.nextActExecute();
    view.actions().extractThumbAct->trigger();
    view.actions().CreatePDFfromSelected->trigger();
    EXPECT_EQ(extracted, std::vector<int>{5});
    EXPECT_EQ(documented, std::vector<int>{5}) << "the document shows what the user looks at, not the start row";

    // Without a document maker the command is not offered.
    ThumbViewHost withoutPdf = host();
    withoutPdf.report.createPdf = {};
    EXPECT_FALSE(
        TthumbView1(std::move(withoutPdf), ThumbViewMode::report).actions().CreatePDFfromSelected->isEnabled());

    // No PDF of an empty picture; extraction still goes to the report window, which tells the user.
    blank = {1};
    view.nextActExecute();
    view.actions().CreatePDFfromSelected->trigger();
    view.actions().extractThumbAct->trigger();
    EXPECT_EQ(documented, std::vector<int>{5});
    EXPECT_EQ(extracted, (std::vector<int>{5, 1}));

    // Rotation turns the picture shown.
    blank.clear();
    view.nextActExecute();
    const QSize before = view.thumbImage()->picture().size();
    view.actions().LeftRotateAct->trigger();
    EXPECT_EQ(view.thumbImage()->picture().size(), before.transposed());
}

TEST_F(ReportViewFixture, AClosedOrEmptyReportGivesNothingToWalk)
{
    for (bool open : {false, true}) {
        SCOPED_TRACE(open);
        if (open)
            openContent({}, 0);
        TthumbView1 view(host(), ThumbViewMode::report);
        view.nextActExecute();
        view.actions().extractThumbAct->trigger();
        view.actions().CreatePDFfromSelected->trigger();
        EXPECT_TRUE(drawn.empty());
        EXPECT_TRUE(extracted.empty());
        EXPECT_TRUE(documented.empty());
        EXPECT_FALSE(view.thumbImage()->hasPicture());
    }
}

} // namespace
