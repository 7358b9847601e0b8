#pragma once

#include "scene/TBitmap.h"

#include <QWidget>

// A picture on a dialog, drawn to fit its box with its proportions kept and centred, so an
// SVG picture stays sharp at any pixel density.
class TQuadroFigura : public QWidget {
    Q_OBJECT
public:
    explicit TQuadroFigura(const TBitmap& figura, QWidget* parent = nullptr);

    const TBitmap& figura() const { return FFigura; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    TBitmap FFigura;
};
