#pragma once

#include <QByteArray>

// The first bytes of each kind of file the program classifies, each padded to `size` bytes.

// D0 CF 11 E0 A1 B1 1A E1, then a plausible compound-file header (sector shift 9, mini cutoff 4096).
QByteArray compoundFileHead(int size);
// "CMMM" and the 32-bit version field.
QByteArray cacheFileHead(quint32 version, int size = 24);
// "IMMM" at offset 0 (Vista, Windows 7) and the version.
QByteArray vistaIndexHead(quint32 version, int size = 24);
// Four bytes, "IMMM" at offset 4 (Windows 8 to 10) and the version at 8.
QByteArray win8IndexHead(quint32 version, int size = 72);
// A JFIF image: FF D8, the APP0 segment with its identifier, `bodyLength` filler bytes, FF D9.
QByteArray jfifImage(int bodyLength, char seed = 'a');
