#include "platform/dialogs.h"

#include <algorithm>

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

MessageText fitMessageText(const QString& text, int mostCharacters, int mostLines)
{
    qsizetype end = std::min<qsizetype>(text.size(), std::max(0, mostCharacters));
    // The line break that ends line `mostLines`, if the text has one.
    qsizetype lineEnd = -1;
    for (int line = 0; line < mostLines; ++line)
        if ((lineEnd = text.indexOf(QLatin1Char('\n'), lineEnd + 1)) < 0)
            break;
    if (lineEnd >= 0 && lineEnd + 1 < text.size())
        end = std::min(end, lineEnd);
    if (end == text.size())
        return {text, {}};
    // A character outside the basic plane is two code units: the cut never parts them.
    if (end > 0 && text[end - 1].isHighSurrogate())
        --end;
    return {text.left(end) + QChar(0x2026), text};
}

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
