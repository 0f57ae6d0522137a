#pragma once

#include "base/bytes.h"

#include <QString>

// The row forms of the information panels. Hexadecimal digits are upper case throughout.

// "24 (0x00000018)"; the decimal text of 0xFFFFFFFF is shown as "-1".
QString valueRow(quint32 value);
// "62 (0x003E)"; no "-1" replacement.
QString u16Row(quint16 value);
// "0x" and two hexadecimal digits per byte, in file order, no separators.
QString byteRun(ByteSpan bytes);
// "CMMM (0x434D4D4D)": the bytes as characters (up to the first zero byte), then their byte run.
QString signatureRow(ByteSpan bytes);
// "256 x 256: 12": the label as it stands, then the count in signed decimal.
QString countRow(const QString& label, qint32 count);
