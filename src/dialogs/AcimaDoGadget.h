#pragma once

class QDialog;
class TGadget;

// A dialog opened from the gadget shows above it, also when the gadget's window is kept on top
// of the others: while it shows it is on top too, and the gadget window's transient.
void mostraAcimaDoGadget(QDialog* dialogo, const TGadget* gadget);
