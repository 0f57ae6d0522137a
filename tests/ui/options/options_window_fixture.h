#pragma once

#include "base/string_table.h"
#include "platform/system_info.h"
#include "support/counting_beeper.h"
#include "ui/options/popupInfo1.h"

#include <QApplication>
#include <QImage>
#include <QTimer>

#include <functional>

// The options window on a screen of the test's choosing, with the English string table.
struct OptionsWindowHarness {
    explicit OptionsWindowHarness(int screenWidth = 1920, int screenHeight = 1080)
    {
        system.screenWidthOverride = screenWidth;
        system.screenHeightOverride = screenHeight;
        window = std::make_unique<TpopupInfo1>(OptionsWindowSeams{strings, system, QStringLiteral("4.1"), beeper});
    }

    // Runs the window modally; `whileShown` runs inside the modal run, once the window is up.
    int runModal(std::function<void()> whileShown)
    {
        QTimer::singleShot(0, window.get(), [this, whileShown] {
            if (!window->isVisible()) {
                window->reject();
                return;
            }
            whileShown();
            // A step that did not close the window must not leave the test waiting.
            if (window->isVisible())
                QTimer::singleShot(0, window.get(), [this] { window->done(-1); });
        });
        return window->exec();
    }

    // Saves the window as drawn when PELLUCID_GRAB_DIR names a folder, for looking at by eye.
    void grabForReview(const QString& name) const
    {
        const QString folder = qEnvironmentVariable("PELLUCID_GRAB_DIR");
        if (!folder.isEmpty())
            window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    StringTable strings;
    platform::SystemInfo system;
    CountingBeeper beeper;
    // What the PDF card presets as the author: the program's name and version.
    QString authorPreset = QStringLiteral("Pellucid 4.1");
    std::unique_ptr<TpopupInfo1> window;
};
