#pragma once

#include "payment/van_tasks.h"

// The KCP terminal download through KCPDLL: a framed request to the KCP host; the two answer fields
// meant for the user (or the raw answer when none came) go to the message form.
void KcpDownload(const VanTaskInputs& inputs);
