#include "common/UFuncoesVariaveisGui.h"

#include "app/UNuvoro.h"
#include "platform/X11Desktop.h"

#include <QWindow>

void EscondeBarraTarefa() {
    if (!frmNuvoro) {
        return;
    }
    // The native window must exist before its state can be set.
    frmNuvoro->winId();
    plat::x11::setSkipTaskbar(frmNuvoro->windowHandle());
}
