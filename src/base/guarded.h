#pragma once

#include "base/errors.h"
#include "base/log_sink.h"

#include <exception>
#include <utility>

// Where a routine runs and whom it tells when it fails.
struct HandlerSite {
    LogSink& sink;
    QString fileName; // the file the failure concerns
    QString sourceName; // e.g. "thumbCache"
    int line; // the handler's line, fixed per call site
    QString functionName; // e.g. "processVistaIdx"
    int code = LogCode::caught;
    // A handler with only a catch-all clause: whatever it catches is logged as its "#!!!#" text.
    bool catchAllOnly = false;
};

// The "#!!!#" text of a handler's catch-all clause, logged.
inline void logCatchAll(const HandlerSite& site)
{
    logError(site.sink, formatErrorMessage(ErrorTag::caughtUnknown, site.sourceName, site.line, site.functionName),
             site.code, site.fileName);
}

// The program's handler convention: runs `work`; an Exception or std::exception is logged as
// "<class>: <message>" (unless the site has a catch-all clause only), anything else as the "#!!!#"
// text of the handler; then the neutral result is returned. No exception leaves.

template <typename Result, typename Work>
Result guarded(const HandlerSite& site, Result neutral, Work&& work) noexcept
{
    try {
        return std::forward<Work>(work)();
    } catch (const std::exception& error) {
        if (site.catchAllOnly)
            logCatchAll(site);
        else
            logError(site.sink, describeException(error), site.code, site.fileName);
    } catch (...) {
        logCatchAll(site);
    }
    return neutral;
}

template <typename Work>
bool guardedVoid(const HandlerSite& site, Work&& work) noexcept
{
    return guarded(site, false, [&] {
        std::forward<Work>(work)();
        return true;
    });
}
