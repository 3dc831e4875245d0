#pragma once

#include "payment/van_tasks.h"

#include <QByteArray>
#include <QString>
#include <optional>

// VAN_STAR: the STAR VAN network's library SvkPos.
namespace VAN_STAR {

// Sends `request` in a 1024-byte space-filled buffer through svk_POS_SIGN with the address of element 0
// of `signData` and puts the 1024-byte answer into `response`. Returns the low 16 bits of the library's
// result, or nothing after a failure (missing library, empty sign data), which it has already shown;
// `response` is then left as it was.
std::optional<qint16> StarPosSign(const QString& request, QByteArray& signData, qint16 signLength,
                                  QString& response);

}  // namespace VAN_STAR

// The STAR VAN business opening transaction: reports the status the network answers.
void StarBusinessOpening(const VanTaskInputs& inputs);

// The SPC IC virtual terminal on this PC, through SpcnVirtualDll: its opening download and its mutual
// authentication, each reporting the result or the refusal code.
void SpcVirtualOpening(const VanTaskInputs& inputs);
void SpcMutualAuth(const VanTaskInputs& inputs);
