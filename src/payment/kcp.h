#pragma once

#include "payment/van_tasks.h"

#include <QString>

// The KCP terminal download through KCPDLL: a framed request to the KCP host; the two answer fields
// meant for the user (or the raw answer when none came) go to the message form.
void KcpDownload(const VanTaskInputs& inputs);

// What the download shows for the 1024-character answer: for a non-zero result fields 14 and 15 (split at
// FS), 15 up to its ETX, and a run-time failure when the answer lacks them; for 0 the answer as it is.
QString KcpAnswerText(const QString& response, qint16 result);
