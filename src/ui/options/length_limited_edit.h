#pragma once

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>

// Whether a key typed into a text of `length` characters, `selected` of them selected, is refused under
// a limit of `maxLength` characters (0: no limit). A key that would not lengthen the text always passes
// (Backspace, Delete, cutting, moving), so that a text that is already too long can still be shortened.
// A lengthening key is refused when the text is already longer than the limit, and when it would take
// the text beyond it.
bool keyRefusedByLimit(const QKeyEvent& key, qsizetype length, qsizetype selected, int maxLength);

inline QString plainText(const QLineEdit& edit)
{
    return edit.text();
}
inline QString plainText(const QPlainTextEdit& edit)
{
    return edit.toPlainText();
}
inline qsizetype selectionLength(const QLineEdit& edit)
{
    return edit.selectedText().size();
}
inline qsizetype selectionLength(const QPlainTextEdit& edit)
{
    return edit.textCursor().selectedText().size();
}

// An edit with a length limit that only the user's typing obeys: a text set by the program keeps every
// character, however long, where QLineEdit's own limit would cut it.
template <typename Edit>
class LengthLimited : public Edit {
public:
    using Edit::Edit;

    void setMaxTextLength(int length) { maxTextLength_ = length; }
    int maxTextLength() const { return maxTextLength_; }
    bool isOverLimit() const { return maxTextLength_ > 0 && plainText(*this).size() > maxTextLength_; }

    // Told of every key the limit refused.
    std::function<void()> keyRefused;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (keyRefusedByLimit(*event, plainText(*this).size(), selectionLength(*this), maxTextLength_)) {
            event->accept();
            if (keyRefused)
                keyRefused();
            return;
        }
        Edit::keyPressEvent(event);
    }

private:
    int maxTextLength_ = 0;
};

using LengthLimitedEdit = LengthLimited<QLineEdit>;
using LengthLimitedMemo = LengthLimited<QPlainTextEdit>;
