#define POINTERHOLDER_TRANSITION 4

#include "platform/pdf_encryption.h"

#include <QRandomGenerator>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>

namespace platform {

namespace {

QByteArray randomOwnerPassword()
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray password;
    for (int i = 0; i < 32; ++i)
        password.append(alphabet[QRandomGenerator::system()->bounded(static_cast<int>(sizeof alphabet - 1))]);
    return password;
}

} // namespace

bool isWritablePdfPassword(const QString& password)
{
    for (const QChar c : password) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

std::optional<QByteArray> encryptPdf(QByteArrayView plain, const QString& userPassword, const QString& ownerPassword,
                                     const PdfPermissions& permissions, QString* error)
{
    if (!isWritablePdfPassword(userPassword) || !isWritablePdfPassword(ownerPassword)) {
        if (error)
            *error = QStringLiteral("a password holds a character other than printable ASCII");
        return std::nullopt;
    }
    const QByteArray user = userPassword.toLatin1();
    const QByteArray owner = ownerPassword.isEmpty() ? randomOwnerPassword() : ownerPassword.toLatin1();
    const qpdf_r3_print_e print = !permissions.print ? qpdf_r3p_none
        : permissions.printFaithfully                ? qpdf_r3p_full
                                                     : qpdf_r3p_low;
    try {
        QPDF document;
        document.setSuppressWarnings(true);
        document.processMemoryFile("document", plain.data(), static_cast<size_t>(plain.size()));
        QPDFWriter writer(document);
        writer.setOutputMemory();
        writer.setR3EncryptionParametersInsecure(
            user.constData(), owner.constData(), permissions.extractForAccessibility, permissions.copy,
            permissions.assemble, permissions.annotate, permissions.fillForms, permissions.modify, print);
        writer.write();
        const auto buffer = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()),
                          static_cast<qsizetype>(buffer->getSize()));
    } catch (const std::exception& failure) {
        if (error)
            *error = QString::fromLocal8Bit(failure.what());
        return std::nullopt;
    }
}

} // namespace platform
