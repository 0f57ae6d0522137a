#include "platform/shell_win.h"

#include "platform/dialogs.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <shlobj.h>
#include <windows.h>

#include <string>
#include <utility>

namespace platform {

namespace {

class Key {
public:
    Key() = default;
    ~Key()
    {
        if (key_)
            RegCloseKey(key_);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    bool open(const std::wstring& path)
    {
        return RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_SET_VALUE, &key_) == ERROR_SUCCESS;
    }
    bool create(const std::wstring& path)
    {
        return RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                               nullptr, &key_, nullptr)
            == ERROR_SUCCESS;
    }
    // Writes the key's default value and flushes it at once, so nothing waits for a lazy write.
    bool writeDefault(const QString& value)
    {
        const std::wstring text = toWide(value);
        const DWORD bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
        return RegSetValueExW(key_, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), bytes)
            == ERROR_SUCCESS
            && RegFlushKey(key_) == ERROR_SUCCESS;
    }

private:
    HKEY key_ = nullptr;
};

bool createAndWrite(const std::wstring& path, const QString& value)
{
    Key key;
    return key.create(path) && key.writeDefault(value);
}

void notifyShell()
{
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_PATHW, nullptr, nullptr);
}

} // namespace

StepResult registerDbClassAssociation(const DbAssociation& association, Dialogs& dialogs)
{
    const std::wstring className = toWide(association.className);
    const std::wstring commandKey = className + L"\\shell\\open\\command";
    const QString command = associationCommandLine(association.executable);

    Key existing;
    if (!existing.open(L".db")) {
        // Nobody handles ".db" yet: the three keys are made without a question.
        if (!createAndWrite(L".db", association.className) || !createAndWrite(className, association.description)
            || !createAndWrite(commandKey, command))
            return StepResult::failed;
        notifyShell();
        return StepResult::done;
    }

    const Button answer = dialogs.message(MessageKind::Question, association.applicationName, association.question,
                                          {Button::Yes, Button::No});
    if (answer != Button::Yes) {
        notifyShell();
        return StepResult::declined;
    }
    if (!existing.writeDefault(association.className))
        return StepResult::failed;

    bool whole = true;
    for (const auto& [path, value] : {std::pair{className, association.description}, std::pair{commandKey, command}}) {
        if (createAndWrite(path, value))
            continue;
        whole = false;
        dialogs.message(MessageKind::Error, association.applicationName, association.unableToCreate, {Button::Ok});
    }
    notifyShell();
    return whole ? StepResult::done : StepResult::failed;
}

} // namespace platform
