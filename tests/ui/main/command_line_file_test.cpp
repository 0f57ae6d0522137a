// A file named on the command line by bytes that are not UTF-8: the main window says why it cannot open it.
#include "ui/window_harness.h"

#include "ui/main/command_line_file.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include "support/native_named_file.h"
#endif

namespace {

// openableFileName yields a name only for valid UTF-8. shownFileName decodes what is valid and
// writes each other byte as \xHH in capitals. In the cut-short case the two-byte sequence before
// it decodes and only the lone D1 is escaped, while the overlong slash and the surrogate half
// escape every one of their bytes.
TEST(CommandLineFile, NamesAreShownWithEveryByteThatIsNotUtf8Escaped)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        bool openable;
        QString shown;
    };
    const Case cases[] = {
        {"plain", QByteArray("/cases/thumbcache_idx.db"), true, QStringLiteral("/cases/thumbcache_idx.db")},
        {"Cyrillic", QByteArray("/cases/\xd0\x96\xd1\x83\xd0\xba.db"), true, QStringLiteral("/cases/Жук.db")},
        {"a lone FF", QByteArray("/cases/thumbcache_\xff.db"), false, QStringLiteral("/cases/thumbcache_\\xFF.db")},
        {"a sequence cut short", QByteArray("/c/\xd0\x96\xd1.db"), false, QStringLiteral("/c/Ж\\xD1.db")},
        {"an overlong slash", QByteArray("/c/\xc0\xaf.db"), false, QStringLiteral("/c/\\xC0\\xAF.db")},
        {"a surrogate half", QByteArray("/c/\xed\xa0\x80.db"), false, QStringLiteral("/c/\\xED\\xA0\\x80.db")},
        {"Latin-1 at the end", QByteArray("/c/caf\xe9"), false, QStringLiteral("/c/caf\\xE9")},
    };
    // Whenever a name is openable it must read the same as the shown form, so a valid name is
    // never escaped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QString> name = openableFileName(c.bytes);
        EXPECT_EQ(name.has_value(), c.openable);
        if (name) {
            EXPECT_EQ(*name, c.shown);
        }
        EXPECT_EQ(shownFileName(c.bytes), c.shown);
    }
}

#ifdef Q_OS_UNIX
// The file is created from native bytes with 64 zero bytes of content, so the window receives the
// name exactly as the file system holds it. Starting must report it with the FF byte shown as
// \xFF, open no cache and stay on the help card.
TEST(CommandLineFile, ANameThatIsNotUtf8IsToldNotPassedOver)
{
    WindowHarness h;
    h.seedSettings();
    const fixtures::NativeNamedFile file(QFile::encodeName(h.folder("files")) + QByteArray("thumbcache_\xff.db"),
                                         QByteArray(64, '\0'));
    ASSERT_TRUE(file.written()) << "this file system takes any bytes in a name";
    h.arguments = {file.path()};

    TForm1& window = h.startAndActivate();
    ASSERT_EQ(h.dialogs.messageCount(), 1) << "not passed over as a missing file is";
    EXPECT_EQ(h.dialogs.calls.back().messageKind, platform::MessageKind::Error);
    EXPECT_EQ(h.dialogs.calls.back().title, QStringLiteral("Fatal Error!"));
    EXPECT_EQ(h.dialogs.messageTexts().first(),
              QStringLiteral("File name is not valid UTF-8, so the file cannot be opened: ") + h.folder("files")
                  + QStringLiteral("thumbcache_\\xFF.db"));
    EXPECT_EQ(window.openCache(), nullptr);
    EXPECT_TRUE(window.isCardActive(MainCard::help));
}
#endif

} // namespace
