#pragma once

#include "scene/TBitmap.h"

#include <QIcon>

// The pictures the gadgets draw, each under its own name. A consumer copies the bitmap into
// its own control (copies share the picture). Pictures are SVG drawings, sharp at any pixel
// density; each has the pixel size given beside it.
class TImagensIcones {
public:
    TImagensIcones();

    const TBitmap imgIcoMin;     // 23 x 23: minimise, arrow into a frame
    const TBitmap imgIcoAbout;   // 23 x 23: About, white question mark
    const TBitmap imgIcoConfig;  // 23 x 23: settings, wrench
    const TBitmap imgIcoFechar;  // 23 x 23: close, white cross; top of the strip
    const TBitmap imgIcoMax;     // 23 x 23: maximise, arrow out to the top right corner
    const TBitmap imgIcoMover;   // 23 x 23: move handle, grip of 3 x 4 dots; bottom of the strip
    const TBitmap imgLogoBrenk;  // 763 x 209: the maker's logo in grey and red
    const TBitmap imgLogoCinza;  // 763 x 209: the logo in grey
    const TBitmap imgGauge;      // 150 x 150: dial face, red to yellow to green arc
    const TBitmap imgTermometro; // 800 x 800: thermometer body, tube and bulb
    const TBitmap imgIcoVelho;   // 16 x 16: red disk with a white exclamation mark, the mark of
                                 // figures that could not be refreshed
};

// The process-wide icon store, null until the first gadget creates it with CriaImagensIcones.
extern const TImagensIcones* ImagensIcones;
// Creates the store once; later calls change nothing. It lives until the program ends.
void CriaImagensIcones();

// The program's own icon (the notification area, the windows); every call gives the same icon.
QIcon IconePrograma();
