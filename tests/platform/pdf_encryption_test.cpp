/*
 * Builds a small one-page PDF, encrypts it through platform::encryptPdf with each pairing of owner
 * and user password and each of five permission sets, and checks every result from outside with
 * the qpdf and pdftotext tools. showEncryption turns qpdf's --show-encryption report into a Shown
 * record and masks its permission word down to the bits expectedBits computes, so the two compare
 * directly. The first test skips when qpdf is not installed. The second checks password validation
 * and encryptPdf's refusals and runs no external tool.
 */
#include "platform/pdf_document.h"
#include "platform/pdf_encryption.h"
#include "support/pdf_tools.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Returns an empty array when saving fails, which the first test's ASSERT_FALSE catches before
// anything is encrypted. The author field is Cyrillic text, so the information given to the
// document is not plain ASCII.
QByteArray plainDocument()
{
    auto document = platform::makeHaruPdfDocument();
    document->setInformation({QStringLiteral("Автор"), QStringLiteral("Title"), {}, {}});
    document->setFont(platform::PdfFontStyle::Regular, 12);
    // pdftotext later searches the decrypted output for exactly this string.
    document->drawText(50, 50, QStringLiteral("protected text"));
    return document->save().value_or(QByteArray());
}

// The permission word's bits (1-based, as the PDF reference counts them) for the ticked boxes.
quint32 expectedBits(const platform::PdfPermissions& p)
{
    // Worked example: printOnly sets only bit 3, so bits = 1 << 2 = 4. Bit 12 is set only when
    // print and printFaithfully are both ticked, so faithfulWithoutPrint gives copy (1 << 4 = 16)
    // plus fillForms (1 << 8 = 256), which is 272, with no bit 12.
    quint32 bits = 0;
    const auto set = [&](bool on, int bit) {
        if (on)
            bits |= 1u << (bit - 1);
    };
    set(p.print, 3);
    set(p.modify, 4);
    set(p.copy, 5);
    set(p.annotate, 6);
    set(p.fillForms, 9);
    set(p.extractForAccessibility, 10);
    set(p.assemble, 11);
    set(p.print && p.printFaithfully, 12);
    return bits;
}

// Fields keep their defaults when qpdf's report lacks the matching line, so a missing R or P line
// shows up as a mismatch rather than a crash.
struct Shown {
    QString revision;
    quint32 permissionBits = 0;
    bool owner = false;
};

Shown showEncryption(const QString& path, const QString& password)
{
    // The password is passed exactly as typed, so an empty password becomes a bare --password=
    // argument.
    const ToolRun run = runPdfTool(QStringLiteral("qpdf"), {"--show-encryption", "--password=" + password, path});
    Shown shown;
    for (const QString& line : run.out.split(QLatin1Char('\n'))) {
        // Only the "R = " and "P = " lines and the owner-password line are read, and the rest of
        // the report is ignored. P is parsed as a signed int and then cast, so a negative value
        // keeps its bit pattern in the unsigned word.
        if (line.startsWith(QStringLiteral("R = ")))
            shown.revision = line.mid(4).trimmed();
        else if (line.startsWith(QStringLiteral("P = ")))
            shown.permissionBits = static_cast<quint32>(line.mid(4).trimmed().toInt());
        else if (line.contains(QStringLiteral("Supplied password is owner password")))
            shown.owner = true;
    }
    // The other bits of P have no matching box, so they are masked off before the comparison with
    // expectedBits.
    constexpr quint32 meaningful = 0b1111'0011'1100; // bits 3-6 and 9-12
    shown.permissionBits &= meaningful;
    return shown;
}

// qpdf --check exits 0 only when it could open and check the file with this password.
bool opens(const QString& path, const QString& password)
{
    return runPdfTool(QStringLiteral("qpdf"), {"--check", "--password=" + password, path}).exitCode == 0;
}

TEST(PdfEncryption, EveryPasswordPairWritesRevision3WithExactlyTheTickedPermissions)
{
    if (!pdfToolAvailable(QStringLiteral("qpdf")))
        GTEST_SKIP() << "qpdf is not installed (scripts/packages.txt)";
    const QByteArray plain = plainDocument();
    ASSERT_FALSE(plain.isEmpty());
    platform::PdfPermissions all;
    // The eight values follow PdfPermissions' field order. all, by contrast, is simply
    // default-constructed.
    platform::PdfPermissions none{false, false, false, false, false, false, false, false};
    platform::PdfPermissions printOnly = none;
    printOnly.print = true;
    // Faithful printing is ticked without printing, so this set checks that no bit 12 is written
    // when print is off.
    platform::PdfPermissions faithfulWithoutPrint = none;
    faithfulWithoutPrint.printFaithfully = true;
    faithfulWithoutPrint.copy = true;
    faithfulWithoutPrint.fillForms = true;
    platform::PdfPermissions mixed = all;
    mixed.printFaithfully = false;
    mixed.modify = false;
    mixed.annotate = false;
    mixed.assemble = false;
    const std::pair<const char*, platform::PdfPermissions> permissionSets[] = {
        {"all", all},
        {"none", none},
        {"print only", printOnly},
        {"faithful print without print", faithfulWithoutPrint},
        {"mixed", mixed},
    };
    // The five pairs cover: both passwords, owner only, user only, the same password for both, and
    // neither. Combined with the five permission sets, that makes 25 encrypted files.
    const std::pair<QString, QString> pairs[] = {{"o", "u"}, {"o", ""}, {"", "u"}, {"s", "s"}, {"", ""}};

    QTemporaryDir folder;
    // Numbers the files so that each of the 25 runs writes its own path inside folder.
    int written = 0;
    for (const auto& [owner, user] : pairs) {
        for (const auto& [name, permissions] : permissionSets) {
            SCOPED_TRACE(QStringLiteral("owner \"%1\", user \"%2\", %3")
                             .arg(owner, user, QString::fromLatin1(name))
                             .toStdString());
            QString error;
            const auto encrypted = platform::encryptPdf(plain, user, owner, permissions, &error);
            ASSERT_TRUE(encrypted) << error.toStdString();
            const QString path = folder.filePath(QStringLiteral("doc%1.pdf").arg(++written));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(*encrypted);
            file.close();

            // Read with the user password, every file must report revision 3 and exactly the
            // ticked bits, whatever the owner password is.
            const Shown shown = showEncryption(path, user);
            EXPECT_EQ(shown.revision, QStringLiteral("3"));
            EXPECT_EQ(shown.permissionBits, expectedBits(permissions));
            EXPECT_TRUE(opens(path, user));
            // The wrong-password check runs only when a user password is set.
            if (!user.isEmpty()) {
                EXPECT_FALSE(opens(path, QStringLiteral("wrong")));
            }
            if (owner.isEmpty()) { // a random owner password: the user is never the owner
                EXPECT_FALSE(shown.owner);
            } else {
                // A set owner password must be recognised as the owner's, including the "s"/"s"
                // pair where both passwords are the same.
                EXPECT_TRUE(showEncryption(path, owner).owner);
            }
            // -upw hands the user password to pdftotext, and "-" sends the extracted text to
            // standard output, where run.out collects it.
            const ToolRun text = runPdfTool(QStringLiteral("pdftotext"), {"-upw", user, path, "-"});
            EXPECT_TRUE(text.out.contains(QStringLiteral("protected text"))) << text.err.toStdString();
        }
    }
}

TEST(PdfEncryption, RefusesPasswordsThatCannotBeWrittenAsTyped)
{
    // Printable ASCII including a space passes, as does an empty password. Accented Latin, a tab
    // and Cyrillic are refused.
    EXPECT_TRUE(platform::isWritablePdfPassword(QStringLiteral("Az09 ~!")));
    EXPECT_TRUE(platform::isWritablePdfPassword(QString()));
    for (const QString& bad : {QStringLiteral("café"), QStringLiteral("tab\t"), QStringLiteral("пароль")})
        EXPECT_FALSE(platform::isWritablePdfPassword(bad)) << bad.toStdString();
    QString error;
    // encryptPdf refuses a user password that isValid rejects and fills error. It also fails on
    // input bytes that are not a PDF.
    EXPECT_FALSE(platform::encryptPdf(plainDocument(), QStringLiteral("café"), QStringLiteral("o"), {}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(platform::encryptPdf("not a PDF", QStringLiteral("u"), QStringLiteral("o"), {}, &error));
}

} // namespace
