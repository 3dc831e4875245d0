#pragma once

#include "platform/error.h"

#include <QString>
#include <utility>

// The error trap of a procedure a person started (a click, the start-up): a run-time error is shown as
// CR LF and its description through the message form (a database error a person can act on in Korean,
// with what to do, before the database's own words) and, when a procedure name is given, also written
// to the day's error log under that name. Core code never traps; it throws and lets the handler decide.
void ReportError(const platform::RuntimeError& error, const QString& logAs = QString());

// Runs body under the trap; false when it failed (and was reported).
template <typename Body>
bool Trap(Body&& body, const QString& logAs = QString()) {
    try {
        std::forward<Body>(body)();
        return true;
    } catch (const platform::RuntimeError& error) {
        ReportError(error, logAs);
        return false;
    }
}
