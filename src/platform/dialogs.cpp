#include "platform/dialogs.h"

namespace platform {

namespace {

std::optional<QString> next(std::deque<std::optional<QString>>& queue)
{
    // Swapped into an empty answer rather than copied: copying an optional that may be empty
    // trips GCC's uninitialised-use analysis.
    std::optional<QString> answer;
    if (!queue.empty()) {
        answer.swap(queue.front());
        queue.pop_front();
    }
    return answer;
}

} // namespace

std::optional<QString> ScriptedDialogs::openFile(const QString& title, const QString& folder, const QString&)
{
    calls.push_back({QStringLiteral("openFile"), title, folder});
    return next(paths);
}

std::optional<QString> ScriptedDialogs::saveFile(const QString& title, const QString& folder, const QString&)
{
    calls.push_back({QStringLiteral("saveFile"), title, folder});
    return next(paths);
}

std::optional<QString> ScriptedDialogs::chooseFolder(const QString& title, const QString& folder)
{
    calls.push_back({QStringLiteral("chooseFolder"), title, folder});
    return next(paths);
}

Button ScriptedDialogs::message(MessageKind kind, const QString& title, const QString& text,
                                const std::vector<Button>& buttons)
{
    calls.push_back({QStringLiteral("message"), title, text, kind});
    if (!answers.empty()) {
        const Button answer = answers.front();
        answers.pop_front();
        return answer;
    }
    return buttons.empty() ? Button::Ok : buttons.front();
}

int ScriptedDialogs::messageCount() const
{
    int count = 0;
    for (const auto& call : calls)
        count += call.kind == QStringLiteral("message");
    return count;
}

QStringList ScriptedDialogs::messageTexts() const
{
    QStringList texts;
    for (const auto& call : calls)
        if (call.kind == QStringLiteral("message"))
            texts.append(call.text);
    return texts;
}

} // namespace platform
