#pragma once

class LogSink;
class ProgressSink;
class StringTable;
class ThumbList;

// What the engine reaches of the main window: the thumbnail list, the string table, the log sink and
// the wait card. The main window fills it with its own objects; tests fill it with bare ones.
struct EngineContext {
    ThumbList& list;
    const StringTable& strings;
    LogSink& log;
    ProgressSink& progress;
};
