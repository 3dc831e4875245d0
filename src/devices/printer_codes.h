#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The control-code columns to write for a receipt-printer model and drawer pin, as (column, code) pairs
// in column order. A column the model leaves to the column's default is absent.
QList<QPair<QString, QString>> FillPrinterCodes(const QString& model, const QString& pin);
// The eight control-code columns, in column order.
QStringList PrinterCodeColumns();

// The bytes a control code stands for: each group of three decimal digits (000 to 255) is one byte.
// A code that is empty, not a whole number of groups, holds a non-digit or a group above 255 throws
// platform::RuntimeError.
QByteArray PrinterCodeBytes(const QString& code);
