// The real dialogs, as the program shows them.
#include "platform/dialogs.h"

#include "ui/drawn_as_it_is.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {

using platform::Button;

// What the message box on the screen shows, read while it is up, and the answer given to it.
struct ReadBox {
    std::optional<QString> text;
    std::optional<::testing::AssertionResult> drawn;
};

// Waits for the box `message` shows, reads its text and answers No; a box that never comes leaves
// `read` empty and the question unanswered by this reader.
void readAndAnswerNo(ReadBox& read, QTimer& poll)
{
    QObject::connect(&poll, &QTimer::timeout, [&read, &poll] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(window);
            if (!box || !box->isVisible())
                continue;
            poll.stop();
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                read.text = label->text();
                read.drawn = drawnAsItIs(*label);
            }
            box->button(QMessageBox::No)->click();
            return;
        }
    });
    poll.start(10);
}

// A message names files as they are: a name that looks like markup is shown as its characters, not
// obeyed, by the box the program really shows.
TEST(QtDialogs, AMessageShowsItsTextAsItIs)
{
    const std::unique_ptr<platform::Dialogs> dialogs = platform::makeQtDialogs();
    for (const QString& text : {QStringLiteral("<b>x</b>_thmb.jpg"), QStringLiteral("a<br>b.db")}) {
        SCOPED_TRACE(text.toStdString());
        ReadBox read;
        QTimer poll;
        readAndAnswerNo(read, poll);
        const Button answer = dialogs->message(platform::MessageKind::Question, QStringLiteral("Pellucid"), text,
                                               {Button::Yes, Button::No});
        EXPECT_EQ(answer, Button::No);
        ASSERT_TRUE(read.text.has_value()) << "the box was read";
        EXPECT_EQ(*read.text, text);
        EXPECT_TRUE(*read.drawn);
    }
}

} // namespace
