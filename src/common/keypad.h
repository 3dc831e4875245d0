#pragma once

#include <QLineEdit>
#include <QPointer>

// The text box an on-screen keypad types into. The vibration-bell window sets it when its number box
// gets the focus; unloading the message form clears it, so that window types again only after its
// target has been set anew.
extern QPointer<QLineEdit> KeypadTarget;
