#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace platform {

// What the reader of an encrypted document may do without the owner password (the bits of the
// document's permission word).
struct PdfPermissions {
    bool print = true; // bit 3
    bool printFaithfully = true; // bit 12; only together with print
    bool modify = true; // bit 4
    bool copy = true; // bit 5
    bool annotate = true; // bit 6
    bool fillForms = true; // bit 9
    bool extractForAccessibility = true; // bit 10
    bool assemble = true; // bit 11
};

// Whether a password can be written as typed: printable ASCII only, since the document's key is made
// from bytes and any other character would leave the file opening with another password.
bool isWritablePdfPassword(const QString& password);

// The plain document encrypted with RC4 128-bit, revision 3. An empty owner password is replaced by a
// random one: with an empty owner password anyone who opens the document would act as its owner and the
// permissions would not hold. Equal passwords and empty ones are written as they are. Empty, with `error`
// set, when the document cannot be read or a password is not writable.
std::optional<QByteArray> encryptPdf(QByteArrayView plain, const QString& userPassword, const QString& ownerPassword,
                                     const PdfPermissions& permissions, QString* error = nullptr);

} // namespace platform
