#pragma once

#include <QFont>
#include <QLabel>
#include <QStringList>

// How a caption is shown in a given room.
struct FittedCaption {
    QStringList lines;
    bool elided = false; // part of the text is left out, marked by "…"
    QFont font; // the font it is drawn in: the one given, or a smaller one where a number would not fit
};

// Where a caption on one line is cut when it must be: in its middle, or, for a path, in the middle of its
// folders, so that the file name stays whole while it fits at all.
enum class CaptionCut { middle, folders };

// The lines a caption is shown in when it has `width` pixels in `font` and at most `maxLines` lines:
// wrapped at blanks, or inside a word too long for a line, so a name without blanks is never cut at its
// start, but never inside a number ("96x96", "2019"): a line that would split one ends before it, and a
// number wider than a whole line is drawn in a smaller font, down to two thirds of the size, or else
// elided at its end. A caption that needs more lines keeps its start on the first lines and its end on
// the last, with "…" where the middle is left out; with one line the middle of that line is left out, as
// `cut` says. An empty caption gives no lines.
FittedCaption fitCaption(const QString& text, const QFont& font, int width, int maxLines,
                         CaptionCut cut = CaptionCut::middle);

// A label that shows its whole text or visibly elides it (see fitCaption), never cuts it at its edges.
// text() stays the whole caption; when part is left out, the tool tip shows the whole caption too.
class CaptionLabel : public QLabel {
    Q_OBJECT
public:
    explicit CaptionLabel(QWidget* parent = nullptr);

    void setMaxLines(int lines);
    int maxLines() const { return maxLines_; }
    // Where a caption on one line is cut: a path keeps its file name.
    void setCut(CaptionCut cut);
    // The caption as it is drawn at the label's present size.
    FittedCaption shown() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    int maxLines_ = 1;
    CaptionCut cut_ = CaptionCut::middle;
};

// A new one-line label, bold and named as boldLabel() makes it, for the path of a file being examined:
// cut in the middle of its folders where it must be, its text selectable. It asks for the whole path and
// makes do with the room of a few characters, so that however deep the path it never widens its window.
CaptionLabel* pathLabel(QWidget* parent, const char* name);
