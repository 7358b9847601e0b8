#pragma once

#include <QPoint>
#include <optional>

namespace plat {

// The pointer's position on the screen, in pixels; a test may fix it.
QPoint GetCursorPos();
// Fixes the position GetCursorPos reports; std::nullopt goes back to the real pointer.
void setFixedCursorPos(std::optional<QPoint> pos);

} // namespace plat
