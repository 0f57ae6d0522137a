/*
 * A tool button with the previous-page picture beside its text, hidden from construction until
 * offer(true).
 */
#include "ui/widgets/way_back_button.h"

#include "base/string_table.h"
#include "ui/widgets/image_list.h"

#include <QKeySequence>

WayBackButton::WayBackButton(const StringTable& strings, QWidget* parent) : QToolButton(parent), strings_(strings)
{
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIcon(imageListIcon(ImageIndex::previousPage));
    hide();
}

void WayBackButton::offer(bool offered)
{
    // The texts are set only when offering, so they follow the language in force at that moment;
    // hiding keeps the last caption.
    if (offered) {
        setText(strings_.S(Text::Gallery));
        setToolTip(strings_.S(Text::Gallery) + QStringLiteral(" (")
                   + QKeySequence(Qt::Key_Escape).toString(QKeySequence::NativeText) + QLatin1Char(')'));
    }
    setVisible(offered);
}
