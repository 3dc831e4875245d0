#pragma once

#include "payment/van_tasks.h"

#include <QByteArray>
#include <QString>
#include <array>

// The KMPS POS download through fdikpos43: sends this terminal's numbers and shows the merchant data
// the network holds for it, or the library's error code.
void KmpsPosDownload(const VanTaskInputs& inputs);

// The sizes of the nine answer buffers in argument order (print flag, response code, message, serial
// number, representative, merchant name, address, telephone, agency telephone).
inline constexpr std::array<int, 9> kKmpsAnswerSizes = {10, 10, 40, 20, 20, 30, 50, 20, 20};

// The text the download shows on success, from the nine buffers as the library left them: each read at
// its size and cleaned of NULs and outer spaces, in the order the user reads them.
QString KmpsAnswerText(const std::array<QByteArray, 9>& answer);
