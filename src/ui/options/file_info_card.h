#pragma once

#include "base/generation.h"

#include <QString>

class QTreeWidget;
class StringTable;
struct TfileInfo;

// Fills the file-information tree of an open cache: a root with the file's name, folder and size and
// the rows of its kind, then the header and size groups that kind records. Which rows and groups
// appear is chosen by the cache's generation; empty texts never become rows, and the type name is
// never shown. The size is written whole, as a 64-bit number.
void fillFileInfoTree(QTreeWidget& tree, const StringTable& strings, FileGeneration generation, const TfileInfo& info);
