#pragma once

namespace platform {

// Keeps the memory that a closed listing frees for the next one. Opening another cache frees one
// list of many small records and builds the next at once; handing the freed pages back to the
// system only to fault them in again costs more than the listing itself.
void keepFreedHeapForReuse();

} // namespace platform
