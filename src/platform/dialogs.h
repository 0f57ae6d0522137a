#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

class QMessageBox;

namespace platform {

enum class MessageKind { Information, Warning, Error, Question };

// The buttons of a message box; the answer is the button pressed.
enum class Button { None = 0, Ok = 1, Cancel = 2, Yes = 6, No = 7, YesToAll = 10 };

// File and folder pickers and message boxes. The real one shows Qt dialogs; tests script a fake.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Empty when the user cancelled.
    virtual std::optional<QString> openFile(const QString& title, const QString& folder, const QString& filter) = 0;
    virtual std::optional<QString> saveFile(const QString& title, const QString& folder, const QString& filter) = 0;
    virtual std::optional<QString> chooseFolder(const QString& title, const QString& folder) = 0;
    virtual Button message(MessageKind kind, const QString& title, const QString& text,
                           const std::vector<Button>& buttons) = 0;
};

// What a message box shows of `text`. A text of up to `mostCharacters` characters on up to `mostLines`
// lines is shown whole, with no details. A longer one (a name of any length can come from a store
// file) would push the box's buttons off the screen: its start is shown, cut at a whole character and
// ending in "…", and the whole text goes to the details that the box offers to show.
struct MessageText {
    QString shown;
    QString details; // empty when `shown` is the whole text
};
MessageText fitMessageText(const QString& text, int mostCharacters = 1000, int mostLines = 30);

// Real dialogs, parented to the active window; built into the program's UI library.
std::unique_ptr<Dialogs> makeQtDialogs();

// Answers from a script and records every call. An unscripted question answers its first button,
// an unscripted picker answers "cancelled".
class ScriptedDialogs final : public Dialogs {
public:
    struct Call {
        QString kind; // "openFile", "saveFile", "chooseFolder", "message"
        QString title;
        QString text; // the folder of a picker, the text of a message
        MessageKind messageKind = MessageKind::Information;
    };

    std::optional<QString> openFile(const QString& title, const QString& folder, const QString& filter) override;
    std::optional<QString> saveFile(const QString& title, const QString& folder, const QString& filter) override;
    std::optional<QString> chooseFolder(const QString& title, const QString& folder) override;
    Button message(MessageKind kind, const QString& title, const QString& text,
                   const std::vector<Button>& buttons) override;

    std::deque<std::optional<QString>> paths; // answers of the pickers, in order
    std::deque<Button> answers; // answers of the message boxes, in order
    std::vector<Call> calls;

    int messageCount() const;
    QStringList messageTexts() const;
};

// Widens a message box so that the window system has room for its whole title beside its buttons.
void keepRoomForTitle(QMessageBox& box, const QString& title);

} // namespace platform
