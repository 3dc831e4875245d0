/*
 * The keypad target; QPointer turns null when the box is deleted.
 */
#include "common/keypad.h"

QPointer<QLineEdit> KeypadTarget;
