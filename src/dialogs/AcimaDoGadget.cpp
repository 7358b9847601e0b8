#include "dialogs/AcimaDoGadget.h"

#include "gadgets/TGadget.h"
#include "scene/TForm.h"

#include <QDialog>
#include <QWindow>

void mostraAcimaDoGadget(QDialog* dialogo, const TGadget* gadget) {
    if (!dialogo->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        // Not QWidget::setWindowFlag: it makes the window anew through a change of parent,
        // after which the style sheet's controls lose the font they inherit from the dialog
        // (and show the desktop's wider default font). The dialog is hidden here: its flags
        // apply when its window is shown.
        const Qt::WindowFlags flags = dialogo->windowFlags() | Qt::WindowStaysOnTopHint;
        dialogo->overrideWindowFlags(flags);
        if (QWindow* janela = dialogo->windowHandle()) {
            janela->setFlags(flags);
        }
    }
    if (gadget && gadget->frmPrincipal && gadget->frmPrincipal->windowHandle()) {
        dialogo->winId();
        if (QWindow* janela = dialogo->windowHandle()) {
            janela->setTransientParent(gadget->frmPrincipal->windowHandle());
        }
    }
}
