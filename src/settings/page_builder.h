#pragma once

#include "settings/page_table.h"

class QFrame;
class QWidget;

// Builds one page of the settings screen from its table: every control with its object name, caption,
// list, initial state and limits, placed by Qt layouts in two columns.
QFrame* BuildPage(const PageDef& page, QWidget* parent);

// The page size: 8925 x 6855 twips.
constexpr int kPageWidth = 595;
constexpr int kPageHeight = 457;
