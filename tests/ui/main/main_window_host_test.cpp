#include "locator/locator_fixture.h"

#include "platform/system_info.h"
#include "ui/main/main_window_host.h"
#include "ui/options/masks_card.h"
#include "ui/options/popupInfo1.h"
#include "ui/widgets/activity_indicator.h"
#include "ui/window_harness.h"

#include <QListWidget>
#include <QTimer>

// The search reads the masks the user left ticked on the options window's masks card, and a batch's
// failures appear on its errors card.
TEST(LocatorOptionsWindow, TheMasksCardChoosesTheSearchsMasks)
{
    LocatorHarness h;
    platform::SystemInfo system;
    system.screenWidthOverride = 1920;
    TpopupInfo1 window({h.host.table, system, {}});
    OptionsWindowLocatorOptions options(window);
    h.file(QStringLiteral("Thumbs.db"));
    h.file(QStringLiteral("sub/ehthumbs.db"));
    QTimer::singleShot(0, &window, [&window] {
        QListWidget& list = window.masksCard().maskCheckListBox();
        ASSERT_EQ(list.count(), 4);
        list.item(0)->setCheckState(Qt::Unchecked); // "thumbs.db" left out
        window.accept();
    });
    EXPECT_EQ(options.chooseMasks(h.locator->maskListBox()),
              (QStringList{"ehthumbs.db", "thumbcache_*.db", "iconcache_*.db"}));

    QTimer::singleShot(0, &window, [&window] {
        EXPECT_EQ(window.activeCardName(), QStringLiteral("errorsCard"));
        window.reject();
    });
    options.showErrors(QStringLiteral("Shred Selected File /saved/"),
                       {QStringLiteral(" /a/thumbs.db - Error! - Fatal Error")});
}

// On the system this runs on the locator takes the path of current systems: its indicator is shown
// for the search.
TEST(LocatorOverTheMainWindow, ShowsItsActivityIndicatorOnThisSystem)
{
    WindowHarness main;
    main.seedSettings();
    main.system.osMajorOverride.reset();
    TForm1& window = main.startAndActivate();
    MainWindowLocatorHost host(window, main.system);
    FakeLocatorOptions options;
    TfileLocator1 locator(host, options, &window);
    locator.show();
    const QString root = main.folder("files");
    main.makeFile("files", QStringLiteral("thumbcache_idx.db"));
    main.dialogs.paths = {root};
    locator.searchAllfileLActExecute();
    EXPECT_EQ(locator.resultCount(), 1);
    EXPECT_FALSE(locator.progressCard().indicator().isHidden()) << "shown from the search's start on";
}
