#include "gadgets/TGadgetSimples.h"

#include "common/UFuncoesVariaveisGui.h"
#include "gadgets/TConfig.h"
#include "gadgets/TInicializacao.h"
#include "platform/SysUtils.h"
#include "platform/Tray.h"
#include "scene/TForm.h"

#include <QMenu>

#include <limits>

namespace {

// Milliseconds in a minute of AtualizaDados. The end-to-end tests shorten it with
// VORTENA_MINUTO_MS, so they wait seconds, not minutes, for timed refreshes.
qint64 msPorMinuto() {
    static const qint64 ms = [] {
        bool ok = false;
        const int v = qEnvironmentVariableIntValue("VORTENA_MINUTO_MS", &ok);
        return ok && v > 0 ? qint64(v) : qint64(60000);
    }();
    return ms;
}

} // namespace

TGadgetSimples::TGadgetSimples(TForm* AOwner)
    : TGadget(AOwner), m_menuIcone(std::make_unique<QMenu>()) {
    rtgPrincipal = new TRectangle(rtgGadget);

    // The menu goes with the gadget, and with it these connections.
    QMenu* menu = m_menuIcone.get();
    QObject::connect(menu->addAction(QStringLiteral("Atualizar agora")), &QAction::triggered,
                     menu, [this] { IniciarGadget(this); });
    QObject::connect(menu->addAction(QStringLiteral("Configurações…")), &QAction::triggered,
                     menu, [this] { RConfClick(this); });
    QObject::connect(menu->addAction(QStringLiteral("Sobre…")), &QAction::triggered, menu,
                     [this] { RAboutClick(this); });
    QObject::connect(menu->addAction(QStringLiteral("Trazer para a tela")), &QAction::triggered,
                     menu, [this] { TrazerParaTela(); });
    menu->addSeparator();
    QObject::connect(menu->addAction(QStringLiteral("Fechar")), &QAction::triggered, menu,
                     [this] { RFecharClick(this); });
    plat::tray::setMenu(menu);
    plat::tray::setOnActivate([this] { IniciarGadget(this); });
}

TGadgetSimples::~TGadgetSimples() {
    plat::tray::setOnActivate({});
    plat::tray::setMenu(nullptr);
}

void TGadgetSimples::IniciarGadget(TComponent*) {
    // The setting counts minutes; a period too long for the timer is held at its longest. One
    // that does not convert leaves the timer at the default period, one minute, so the next
    // tick tries again without ticking every second meanwhile.
    qint64 periodo = 0;
    try {
        periodo = qint64(ValorConfig::inteiro(FConfig->FAtualizaDados, "AtualizaDados")) *
                  msPorMinuto();
    } catch (const plat::EConvertError&) {
        tmrPrincipal->setInterval(int(msPorMinuto()));
        throw;
    }
    tmrPrincipal->setInterval(
        static_cast<int>(std::clamp<qint64>(periodo, 0, std::numeric_limits<int>::max())));

    rtgPrincipal->setOpacity(ValorConfig::inteiro(FConfig->FTransparencia, "Transparencia") /
                             100.0);

    if (frmPrincipal) {
        frmPrincipal->setTopMost(FConfig->FSempreVisivel == QLatin1String("1"));
    }

    // The icon is made once and only its state set again, so it neither blinks nor moves
    // among the other icons at each refresh.
    CriaIcone(frmPrincipal, getTitulo());

    if (!FIni || !FIni->IniciandoGadget()) {
        EscondeBarraTarefa(frmPrincipal);
    }
}
