#pragma once

#include <QColor>

// The green of the program's stripes and title strip.
inline QColor quintrelGreen()
{
    return QColor(97, 184, 89);
}
