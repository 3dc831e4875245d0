#pragma once

#include "settings/page_table.h"

class QFrame;
class QWidget;

#include <QList>

// Builds one page of the settings screen from its table: every control with its object name, caption,
// list, initial state and limits, placed by Qt layouts in two columns. Tab runs down the left column,
// then down the right, then the wide lines, band by band as they are read; focusOrder, when given,
// receives the controls Tab stops at, in that order.
QFrame* BuildPage(const PageDef& page, QWidget* parent, QList<QWidget*>* focusOrder = nullptr);

// The page size: 8925 x 6855 twips.
constexpr int kPageWidth = 595;
constexpr int kPageHeight = 457;
