// What an icon handle stands for on the display.
#pragma once

#include "afxui/winicon.h"

#include <QIcon>

struct HICON__ {
    QIcon icon;
};

namespace afxui {

// The handle's picture; empty for NULL.
QIcon IconOf(HICON hIcon);

} // namespace afxui
