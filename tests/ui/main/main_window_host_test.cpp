#include "locator/locator_fixture.h"

#include "ui/main/main_window_host.h"
#include "platform/system_info.h"
#include "ui/options/masks_card.h"
#include "ui/options/popupInfo1.h"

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
        QListWidget& list = *window.masksCard().maskCheckListBox;
        ASSERT_EQ(list.count(), 4);
        list.item(0)->setCheckState(Qt::Unchecked); // "thumbs.db" left out
        window.accept();
    });
    EXPECT_EQ(options.chooseMasks(h.locator->maskListBox),
              (QStringList{"ehthumbs.db", "thumbcache_*.db", "iconcache_*.db"}));

    QTimer::singleShot(0, &window, [&window] {
        EXPECT_EQ(window.activeCardName(), QStringLiteral("errorsCard"));
        window.reject();
    });
    options.showErrors(QStringLiteral("Shred Selected File /saved/"), {QStringLiteral(" /a/thumbs.db - Error! - Fatal Error")});
}
