#pragma once

#include "payment/van_tasks.h"

// The KMPS POS download through fdikpos43: sends this terminal's numbers and shows the merchant data
// the network holds for it, or the library's error code.
void KmpsPosDownload(const VanTaskInputs& inputs);
