/*
 * Shows the person-facing text of a trapped error, and logs its raw description only when a name
 * is given.
 */
#include "common/trap.h"

#include "common/db_messages.h"
#include "common/error_log.h"
#include "common/message_form.h"

void ReportError(const platform::RuntimeError& error, const QString& logAs) {
    ShowMessage(QStringLiteral("\r\n") + PersonMessage(error));
    if (!logAs.isEmpty())
        WriteErrorLog(logAs, error.description());
}
