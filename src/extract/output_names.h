#pragma once

#include "base/bytes.h"
#include "base/records.h"

#include <QString>

#include <optional>

// The names extracted thumbnails are written under: a stem, the suffix "_thmb" and an extension.
// Index entries take a hash name (the MD5 of a text made from the cache entry's header); every
// other item takes an item name (the MD5 of its file name, or a carved image's running number).
namespace extract {

// The MD5 digest of the text's UTF-8 bytes as 32 lower-case hexadecimal digits.
QString getMD5fromText(const QString& text);

// The text with every "." replaced by "_".
QString dotsToUnderscores(QString text);

// The number text with "0"s in front up to the digit count of `itemCount`; longer texts unchanged.
QString padToItemCount(const QString& numberText, int itemCount);

// "_" followed by each byte as two upper-case hexadecimal digits, in the order given.
QString hashNameText(ByteSpan bytes);

// "0x" followed by each byte as two upper-case hexadecimal digits, in the order given.
QString hashText(ByteSpan bytes);

// The part of a recorded name after its last "\", "/" or ":"; the whole name when it holds none.
QString fileNamePart(const QString& name);

// A piece of a file name that no file system refuses and that cannot leave its folder: folder
// separators, the drive colon, the characters Windows refuses and control characters become "_",
// trailing dots and blanks (which Windows drops silently) become "_", and the text is cut to
// `maxLength` characters. Empty stays empty.
QString safeNamePart(const QString& text, qsizetype maxLength);

// The file name a list item is written under when its bytes are written as the cache holds them
// (XP thumbnail streams, entries of an opened cache file, carved images), before numbering:
// - a carved image (its name is the no-name marker): its caption padded to the item count's digits,
//   "_thmb", and ".jpg" unless the record carries a real extension;
// - every other item: the MD5 of its name's file-name part with dots made underscores, "_thmb" and
//   the record's extension as it stands.
QString itemFileName(const TaList& record, int itemCount);

// MD5 of the hash-name text, "_thmb" and the extension.
QString hashFileName(const QString& hashNameText, const QString& extension);

// The folder joined with a file name. The folder may end with its separator or not; the name must
// already be safe (it holds no separator).
QString outputPathIn(const QString& folder, const QString& fileName);

// The path to write a list item to: the folder joined with itemFileName, numbered when the name is
// taken. Empty when every number up to the last is taken.
std::optional<QString> outputFileName(const TaList& record, const QString& outputFolder, int itemCount);

} // namespace extract
