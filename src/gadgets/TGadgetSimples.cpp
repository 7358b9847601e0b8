#include "gadgets/TGadgetSimples.h"

#include "common/UFuncoesVariaveisGui.h"
#include "gadgets/TConfig.h"
#include "gadgets/TInicializacao.h"
#include "platform/SysUtils.h"
#include "scene/TForm.h"

#include <limits>

TGadgetSimples::TGadgetSimples(TForm* AOwner) : TGadget(AOwner) {
    rtgPrincipal = new TRectangle(rtgGadget);
}

void TGadgetSimples::IniciarGadget(TComponent*) {
    // The setting counts minutes; a period too long for the timer is held at its longest.
    const qint64 periodo = qint64(plat::StrToInt(FConfig->FAtualizaDados)) * 60000;
    tmrPrincipal->setInterval(
        static_cast<int>(std::clamp<qint64>(periodo, 0, std::numeric_limits<int>::max())));

    rtgPrincipal->setOpacity(plat::StrToInt(FConfig->FTransparencia) / 100.0);

    if (frmPrincipal) {
        frmPrincipal->setTopMost(FConfig->FSempreVisivel == QLatin1String("1"));
    }

    DestroiIcone();
    CriaIcone(frmPrincipal, getTitulo());

    if (!FIni || !FIni->IniciandoGadget()) {
        EscondeBarraTarefa(frmPrincipal);
    }
}
