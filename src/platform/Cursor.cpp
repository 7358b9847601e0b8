/*
 * Reports the pointer's screen position, or the one a test has fixed.
 */
#include "platform/Cursor.h"

#include <QCursor>

namespace plat {

namespace {
std::optional<QPoint> fixa;
}

QPoint GetCursorPos() {
    return fixa ? *fixa : QCursor::pos();
}

void setFixedCursorPos(std::optional<QPoint> pos) {
    fixa = pos;
}

} // namespace plat
