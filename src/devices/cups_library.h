#pragma once

#include <QString>

#include <cups/cups.h>

// The functions of CUPS a raw job uses, each named as CUPS declares it.
#define BRELUD_CUPS_FUNCTIONS(X) \
    X(cupsCreateJob)             \
    X(cupsStartDocument)         \
    X(cupsWriteRequestData)      \
    X(cupsFinishDocument)        \
    X(cupsCancelJob2)            \
    X(cupsLastErrorString)

// CUPS is loaded at the first raw job instead of being linked: linked, it and the TLS, Kerberos and
// service-discovery libraries it needs would be loaded at every start of the program, while only a
// named printer uses them. Each pointer has the type of CUPS's own declaration.
struct CupsLibrary {
#define BRELUD_CUPS_POINTER(function) decltype(&::function) function = nullptr;
    BRELUD_CUPS_FUNCTIONS(BRELUD_CUPS_POINTER)
#undef BRELUD_CUPS_POINTER
};

// Loads the library `name` of major version `version` (as QLibrary names them) and resolves every
// function above. Throws platform::RuntimeError naming the library when it cannot be loaded, or the
// functions it lacks.
CupsLibrary LoadCupsLibrary(const QString& name, int version);

// The system's CUPS (libcups.so.2), loaded at the first call and kept for the run. A failed load throws
// as above and is tried again at the next call.
const CupsLibrary& Cups();
