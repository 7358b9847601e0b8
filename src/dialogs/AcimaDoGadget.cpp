#include "dialogs/AcimaDoGadget.h"

#include "gadgets/TGadget.h"
#include "scene/TForm.h"

#include <QDialog>
#include <QWindow>

void mostraAcimaDoGadget(QDialog* dialogo, const TGadget* gadget) {
    if (!dialogo->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        // The dialog is hidden here, so changing its flags costs nothing.
        dialogo->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    if (gadget && gadget->frmPrincipal && gadget->frmPrincipal->windowHandle()) {
        dialogo->winId();
        if (QWindow* janela = dialogo->windowHandle()) {
            janela->setTransientParent(gadget->frmPrincipal->windowHandle());
        }
    }
}
