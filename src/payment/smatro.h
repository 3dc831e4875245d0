#pragma once

#include "payment/van_tasks.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

// VAN_SMATRO: fixed-width fields of the SMATRO messages, measured in CP949 bytes.
namespace VAN_SMATRO {

// `length` CP949 bytes of the text from the 1-based byte `start` (without a length, all the rest), back
// as text: fewer when the text ends first, none when `start` lies beyond it.
QString MidBytes(const QString& text, int start, std::optional<int> length = std::nullopt);

// The work-key request as the library gets it: four digits counting the body's CP949 bytes, then the
// body. Throws platform::RuntimeError (overflow) when the body needs more than four digits.
QByteArray WorkKeyRequest(const QString& terminalNumber, QDate date, QTime time);

// The two lines of the work-key file, out of the first `count` bytes of the answer buffer.
struct WorkKey {
    QString line1;  // the 16 bytes from byte 45
    QString line2;  // byte 43
};
WorkKey WorkKeyFromAnswer(const QByteArray& receive, int count);

}  // namespace VAN_SMATRO

// Asks the SMATRO host for this terminal's work key through SmartroSign and keeps it in
// 스마트로워킹키.TXT in the program folder. A refused exchange shows the library's number; every other
// failure ends the task without a word and leaves the old file whole.
void SmatroWorkKeyDownload(const VanTaskInputs& inputs);
