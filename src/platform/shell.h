#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <vector>

namespace platform {

// What the program asks of the desktop shell.
class Shell {
public:
    virtual ~Shell() = default;

    // Opens a file with the system's handler; false when the shell refused.
    virtual bool open(const QString& path) = 0;
    // Shows a folder in the file manager.
    virtual bool explore(const QString& folder) = 0;
    // Lets the user pick the program that opens the file; the path travels as one argument.
    virtual bool openWith(const QString& path) = 0;
    // Opens a web address in the user's browser.
    virtual bool openAddress(const QString& address) = 0;

    // First-start integration; each step fails alone and reports false.
    virtual bool createDesktopShortcut() = 0;
    virtual bool createQuickLaunchShortcut() = 0;
    virtual bool setExplorerViewSettings() = 0;
    virtual bool associateDbFiles() = 0;
};

std::unique_ptr<Shell> makeSystemShell();

// Records every call and answers from a script (true when the script is empty), for tests.
class RecordingShell final : public Shell {
public:
    struct Call {
        QString verb; // "open", "explore", "openWith", "openAddress", or the first-start step
        QString path;
    };

    bool open(const QString& path) override { return record(QStringLiteral("open"), path); }
    bool explore(const QString& folder) override { return record(QStringLiteral("explore"), folder); }
    bool openWith(const QString& path) override { return record(QStringLiteral("openWith"), path); }
    bool openAddress(const QString& address) override { return record(QStringLiteral("openAddress"), address); }
    bool createDesktopShortcut() override { return record(QStringLiteral("desktopShortcut"), {}); }
    bool createQuickLaunchShortcut() override { return record(QStringLiteral("quickLaunchShortcut"), {}); }
    bool setExplorerViewSettings() override { return record(QStringLiteral("explorerViewSettings"), {}); }
    bool associateDbFiles() override { return record(QStringLiteral("associateDb"), {}); }

    std::vector<Call> calls;
    std::deque<bool> results;

private:
    bool record(const QString& verb, const QString& path)
    {
        calls.push_back({verb, path});
        if (results.empty())
            return true;
        const bool result = results.front();
        results.pop_front();
        return result;
    }
};

} // namespace platform
