/*
 * Wraps markup-like text in an escaped, white-space-keeping paragraph; other text passes through.
 */
#include "ui/widgets/plain_tooltip.h"

#include <QTextDocument>

QString plainToolTip(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}
