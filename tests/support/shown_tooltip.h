#pragma once

#include <QString>
#include <QTextDocument>

// The text a tooltip shows for `tip`: Qt takes a text that looks like markup for rich text and shows
// what that markup renders to, any other text as it is.
inline QString shownToolTip(const QString& tip)
{
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}
