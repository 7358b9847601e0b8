#pragma once

#include "gadgets/TGadget.h"

#include <memory>

class QMenu;

// A gadget with one content rectangle, rtgPrincipal, and the start steps every such gadget
// shares: the refresh period, the content's opacity, staying on top, the notification-area
// icon and staying off the taskbar. Settings and About stay for the subclass to supply.
class TGadgetSimples : public TGadget {
public:
    explicit TGadgetSimples(TForm* AOwner);
    ~TGadgetSimples() override;

    // A setting that is not a whole number (AtualizaDados, Transparencia) raises
    // plat::EConvertError and the steps after it do not run.
    void IniciarGadget(TComponent* Sender) override;

    // Owned by rtgGadget; the subclass gives it its size, look and children.
    TRectangle* rtgPrincipal = nullptr;

    // The notification-area icon's context menu: refresh now, settings, About, bring the
    // gadget back to the screen, close. A left click on the icon refreshes.
    QMenu* MenuIcone() const { return m_menuIcone.get(); }

private:
    std::unique_ptr<QMenu> m_menuIcone;
};
