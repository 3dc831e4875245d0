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
// What the opening shows for a result of 0 or more: the status at bytes 15 to 18 of the answer, and the
// reason at bytes 23 to 74 when that is no success. Cut at its first NUL, as the message box shows it.
QString StarOpeningText(const QString& response);

// The SPC IC virtual terminal on this PC, through SpcnVirtualDll: its opening download and its mutual
// authentication, each reporting the result or the refusal code.
void SpcVirtualOpening(const VanTaskInputs& inputs);
void SpcMutualAuth(const VanTaskInputs& inputs);
// What an SPC exchange shows for a result of 1 or more: the text from character 27 after "0000" at
// characters 13 to 16, else the refusal code there. Cut at its first NUL, as the message box shows it.
QString SpcAnswerText(const QString& response, const QString& successText, const QString& failureText);
