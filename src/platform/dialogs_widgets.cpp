#include "platform/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>

namespace platform {

namespace {

QMessageBox::StandardButton toQt(Button button)
{
    switch (button) {
    case Button::Ok:
        return QMessageBox::Ok;
    case Button::Cancel:
        return QMessageBox::Cancel;
    case Button::Yes:
        return QMessageBox::Yes;
    case Button::No:
        return QMessageBox::No;
    case Button::YesToAll:
        return QMessageBox::YesToAll;
    case Button::None:
        break;
    }
    return QMessageBox::NoButton;
}

Button fromQt(int button)
{
    switch (button) {
    case QMessageBox::Ok:
        return Button::Ok;
    case QMessageBox::Cancel:
        return Button::Cancel;
    case QMessageBox::Yes:
        return Button::Yes;
    case QMessageBox::No:
        return Button::No;
    case QMessageBox::YesToAll:
        return Button::YesToAll;
    default:
        return Button::None;
    }
}

std::optional<QString> chosen(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(path);
}

// A folder picker that hands back a typed path that does not exist yet instead of refusing it, so
// the caller can offer to create it.
class FolderPicker final : public QFileDialog {
public:
    FolderPicker(const QString& title, const QString& folder) : QFileDialog(QApplication::activeWindow(), title, folder)
    {
        setFileMode(QFileDialog::Directory);
        setOption(QFileDialog::ShowDirsOnly);
        setOption(QFileDialog::DontUseNativeDialog);
    }

    void accept() override
    {
        const QStringList typed = selectedFiles();
        if (typed.size() == 1 && !typed.first().isEmpty() && !QFileInfo::exists(typed.first())) {
            // Past the file dialog's own check, which refuses a folder that does not exist yet.
            QDialog::accept(); // NOLINT(bugprone-parent-virtual-call)
            return;
        }
        QFileDialog::accept();
    }
};

} // namespace

void keepRoomForTitle(QMessageBox& box, const QString& title)
{
    // The window system draws the title in the frame, beside its own buttons, and elides it in the
    // middle when the box is narrower than that: a box with a short text keeps room for its title.
    const int wanted = box.fontMetrics().horizontalAdvance(title) * 5 / 4 + 160;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

namespace {

class QtDialogs final : public Dialogs {
public:
    std::optional<QString> openFile(const QString& title, const QString& folder, const QString& filter) override
    {
        return chosen(QFileDialog::getOpenFileName(QApplication::activeWindow(), title, folder, filter));
    }

    std::optional<QString> saveFile(const QString& title, const QString& folder, const QString& filter) override
    {
        return chosen(QFileDialog::getSaveFileName(QApplication::activeWindow(), title, folder, filter));
    }

    std::optional<QString> chooseFolder(const QString& title, const QString& folder) override
    {
        FolderPicker picker(title, folder);
        if (picker.exec() != QDialog::Accepted || picker.selectedFiles().isEmpty())
            return std::nullopt;
        return chosen(picker.selectedFiles().first());
    }

    Button message(MessageKind kind, const QString& title, const QString& text,
                   const std::vector<Button>& buttons) override
    {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(title);
        // A message names files as they are: a name holding "<i>" is no markup.
        box.setTextFormat(Qt::PlainText);
        const MessageText fitted = fitMessageText(text);
        box.setText(fitted.shown);
        if (!fitted.details.isEmpty())
            box.setDetailedText(fitted.details);
        switch (kind) {
        case MessageKind::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MessageKind::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case MessageKind::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case MessageKind::Question:
            box.setIcon(QMessageBox::Question);
            break;
        }
        QMessageBox::StandardButtons standard;
        for (Button b : buttons)
            standard |= toQt(b);
        box.setStandardButtons(standard ? standard : QMessageBox::StandardButtons(QMessageBox::Ok));
        keepRoomForTitle(box, title);
        return fromQt(box.exec());
    }
};

} // namespace

std::unique_ptr<Dialogs> makeQtDialogs()
{
    return std::make_unique<QtDialogs>();
}

} // namespace platform
