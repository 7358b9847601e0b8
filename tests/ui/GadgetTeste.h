#pragma once

// A small gadget on the frame for the tests: one 200 x 100 content panel that drags and
// hovers, and counters for the operations a subclass supplies.

#include "gadgets/TGadgetSimples.h"
#include "scene/TForm.h"

#include <QGraphicsScene>
#include <QGraphicsView>

class GadgetTeste : public TGadgetSimples {
public:
    explicit GadgetTeste(TForm* form) : TGadgetSimples(form) {
        rtgPrincipal->setSize(200, 100);
        rtgPrincipal->setFillColor(0xFF808080);
        AjustaGadget(rtgPrincipal, false);
        AssociaEventosComuns(rtgPrincipal);
    }

    void RConfClick(TComponent*) override { ++conf; }
    void RAboutClick(TComponent*) override { ++about; }
    void IniciarGadget(TComponent* sender) override {
        ++inicios;
        if (basePassos) {
            TGadgetSimples::IniciarGadget(sender);
        }
    }

    int conf = 0;
    int about = 0;
    int inicios = 0;
    bool basePassos = false;
};

// A host window as large as the offscreen screen.
inline void preparaForm(TForm& form) {
    form.resize(800, 800);
    form.cena()->setSceneRect(0, 0, 800, 800);
}
