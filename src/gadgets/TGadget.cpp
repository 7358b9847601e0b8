/*
 * Builds and runs the chrome that every gadget shares on the host form's scene: a transparent
 * container, a hidden strip of icon buttons inside it, and four timers. Entering a button or a
 * registered content control shows the strip at full opacity. Leaving starts a one-second wait,
 * after which the fade timer dims the strip in steps and hides it. A left press on the move handle
 * or on a registered control starts a timer that moves the container with the pointer once per
 * frame and pauses the main timer. Releasing the button places the container once more, restarts
 * the main timer and saves the position. The placement helpers convert scene positions to desktop
 * ones through the host form's origin, and check them against the screens present.
 */
#include "gadgets/TGadget.h"

#include "common/UFuncoesVariaveisGui.h"
#include "gadgets/TConfig.h"
#include "gadgets/UImagensIcones.h"
#include "platform/Cursor.h"
#include "platform/Errors.h"
#include "platform/Fontes.h"
#include "platform/MessageBoxes.h"
#include "platform/SysUtils.h"
#include "scene/TForm.h"

#include <QGraphicsScene>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

// The drag follows the pointer once per frame.
constexpr int INTERVALO_ARRASTE_MS = 16;
// The pause between the pointer leaving and the fade starting.
constexpr int ESPERA_FADE_MS = 1000;
constexpr int PASSO_FADE_MS = 25;
// Six steps of 0.2, one every 25 ms. The opacity nears 0 after five steps, the sixth clamps it at
// 0 and hides the strip, about 150 ms after the fade starts.
constexpr int PASSOS_FADE = 6;
constexpr double DEGRAU_FADE = 0.2;
// Buttons are placed 21 units apart, so these 23-unit buttons overlap by 2.
constexpr double TAMANHO_BOTAO = 23;

// How much of the gadget must lie on one screen for the user to take hold of it.
constexpr int PARTE_VISIVEL = 40;

QRect areaTela() {
    const QScreen* tela = QGuiApplication::primaryScreen();
    // An empty rectangle when Qt reports no primary screen.
    return tela ? tela->geometry() : QRect();
}

} // namespace

// The fonts are loaded before any part is built. The container's parent is the host form's scene,
// or nothing when there is no form. The strip starts at x 570 and stays hidden until the pointer
// enters.
TGadget::TGadget(TForm* AOwner) : frmPrincipal(AOwner) {
    plat::carregaFontes();
    rtgGadget = new TRectangle(AOwner ? AOwner->cena() : nullptr);
    FContainer = rtgGadget;
    rtgGadget->setSize(600, 200);
    rtgGadget->setFillColor(claNull);
    rtgGadget->setStrokeColor(claNull);

    rtgMenu = new TRectangle(rtgGadget);
    rtgMenu->setName(QStringLiteral("rtgMenu"));
    rtgMenu->setSize(23, 110);
    rtgMenu->setPosition(570, 0);
    rtgMenu->setFillColor(claNull);
    rtgMenu->setStrokeColor(claNull);
    rtgMenu->setVisible(false);

    // Must run before CriaBotao reads ImagensIcones.
    CriaImagensIcones();

    rtgFechar = CriaBotao(ImagensIcones->imgIcoFechar, 0);
    rtgFechar->OnClick = Evento(this, &TGadget::RFecharClick);
    rtgMax = CriaBotao(ImagensIcones->imgIcoMax, 21);
    rtgMax->OnClick = Evento(this, &TGadget::RMaximizarClick);
    rtgMax->setVisible(true);
    // Minimise shares maximise's slot at 21. The two click handlers swap them, so only one of them
    // shows at a time.
    rtgMin = CriaBotao(ImagensIcones->imgIcoMin, 21);
    rtgMin->OnClick = Evento(this, &TGadget::RMinimizarClick);
    rtgMin->setVisible(false);
    rtgConfig = CriaBotao(ImagensIcones->imgIcoConfig, 42);
    rtgConfig->OnClick = Evento(this, &TGadget::RConfClick);
    rtgAbout = CriaBotao(ImagensIcones->imgIcoAbout, 63);
    rtgAbout->OnClick = Evento(this, &TGadget::RAboutClick);
    // The move handle gets only press and release here; its enter and leave handlers come from
    // CriaBotao.
    rtgMover = CriaBotao(ImagensIcones->imgIcoMover, 84);
    rtgMover->OnMouseDown = Evento(this, &TGadget::RMoverMouseDown);
    rtgMover->OnMouseUp = Evento(this, &TGadget::RMoverMouseUp);

    tmrMover = std::make_unique<TTimer>();
    tmrMover->setEnabled(false);
    tmrMover->setInterval(INTERVALO_ARRASTE_MS);
    tmrMover->OnTimer = Evento(this, &TGadget::tmrMoverTimer);

    tmrEscMenu = std::make_unique<TTimer>();
    tmrEscMenu->setEnabled(false);
    tmrEscMenu->setInterval(ESPERA_FADE_MS);
    tmrEscMenu->OnTimer = Evento(this, &TGadget::tmrEscMenuTimer);

    tmrPrincipal = std::make_unique<TTimer>();
    tmrPrincipal->setEnabled(false);
    // Created disabled and enabled elsewhere; a drag pauses it and the release restarts it.
    tmrPrincipal->setInterval(1000);
    tmrPrincipal->OnTimer = Evento(this, &TGadget::IniciarGadget);

    tmrFade = std::make_unique<TTimer>();
    tmrFade->setEnabled(false);
    tmrFade->setInterval(PASSO_FADE_MS);
    tmrFade->OnTimer = Evento(this, &TGadget::passoFade);
}

TGadget::~TGadget() {
    // The parts call back into this object; they go with it.
    delete FContainer.data();
}

TRectangle* TGadget::CriaBotao(const TBitmap& figura, double y) {
    auto* botao = new TRectangle(rtgMenu);
    botao->setSize(TAMANHO_BOTAO, TAMANHO_BOTAO);
    botao->setPosition(0, y);
    TBrush fill;
    fill.Kind = TBrushKind::Bitmap;
    fill.Bitmap = figura;
    fill.WrapMode = TWrapMode::Tile;
    botao->setFill(fill);
    botao->setStrokeColor(claNull);
    // Every button shows the strip on entry, so the strip stays visible while the pointer is over
    // it.
    botao->OnMouseEnter = Evento(this, &TGadget::RFecharMouseEnter);
    botao->OnMouseLeave = Evento(this, &TGadget::RFecharMouseLeave);
    return botao;
}

void TGadget::setInformacoes(const QString& Titulo, const QString& Versao, const QString& RelCons,
                             const QString& Desc) {
    FTitulo = Titulo;
    FVersao = Versao;
    FRelCons = RelCons;
    FDescricao = Desc;
}

QString TGadget::getTitulo() const {
    return FTitulo.isEmpty() ? QStringLiteral("Quorin Gadgets") : FTitulo;
}

QString TGadget::getVersao() const {
    return FVersao.isEmpty() ? VERSAO_GADGET : FVersao;
}

// Both keys must be set. A value that is not a whole number raises before the container moves. A
// position on no screen is replaced without saving.
void TGadget::PosicionaGadGet() {
    if (FConfig && !FConfig->FPosX.isEmpty() && !FConfig->FPosY.isEmpty()) {
        rtgGadget->setPosition(ValorConfig::inteiro(FConfig->FPosX, "PosX"),
                               ValorConfig::inteiro(FConfig->FPosY, "PosY"));
        if (NaTela()) {
            return;
        }
    }
    PosicaoInicial();
}

void TGadget::PosicaoInicial() {
    // The scene's coordinates are the desktop's.
    const QRect tela = areaTela();
    // The container's right edge meets the screen's right edge, using its width at the time of the
    // call. For example, a 1920-wide primary screen at (0,0) with a 600-wide container gives
    // (1320, 20).
    rtgGadget->setPosition(tela.left() + tela.width() - rtgGadget->Width(), tela.top() + 20);
}

QRect TGadget::RetanguloGlobal() const {
    const QPoint origem = OrigemCena();
    // The container's position is in scene units (double); it is rounded and then shifted by
    // OrigemCena into desktop pixels.
    return QRect(QPoint(qRound(rtgGadget->X()), qRound(rtgGadget->Y())) + origem,
                 QSize(qRound(rtgGadget->Width()), qRound(rtgGadget->Height())));
}

bool TGadget::NaTela() const {
    const QList<QScreen*> telas = QGuiApplication::screens();
    if (telas.isEmpty()) {
        // With no screens reported, the gadget counts as on screen, so nothing is moved.
        return true;
    }
    const QRect gadget = RetanguloGlobal();
    // The overlap must reach 40×40 on one single screen, or the gadget's own size when that is
    // smaller. A gadget straddling two screens with 30 pixels of width on each fails the check.
    const int largura = std::min(PARTE_VISIVEL, gadget.width());
    const int altura = std::min(PARTE_VISIVEL, gadget.height());
    return std::any_of(telas.begin(), telas.end(), [&](const QScreen* tela) {
        const QRect comum = tela->geometry().intersected(gadget);
        return comum.width() >= largura && comum.height() >= altura;
    });
}

void TGadget::RecolocaSeForaDaTela() {
    if (!NaTela()) {
        PosicaoInicial();
    }
}

QScreen* TGadget::TelaDoGadget() const {
    const QRect gadget = RetanguloGlobal();
    QScreen* melhor = QGuiApplication::primaryScreen();
    // An area must exceed 0 to win, so a gadget on no screen gets the primary screen, which may be
    // null. On a tie the earlier screen wins.
    qint64 maior = 0;
    for (QScreen* tela : QGuiApplication::screens()) {
        const QRect comum = tela->geometry().intersected(gadget);
        // The product is taken in 64 bits, so two int sides cannot overflow it.
        const qint64 area = comum.isEmpty() ? 0 : qint64(comum.width()) * comum.height();
        if (area > maior) {
            maior = area;
            melhor = tela;
        }
    }
    return melhor;
}

QPoint TGadget::OrigemCena() const {
    if (!frmPrincipal) {
        return {};
    }
    // The host form shows its scene from the scene rectangle's top left corner.
    const QPointF canto = frmPrincipal->cena()->sceneRect().topLeft();
    // For example, a form at (100,50) on the desktop showing its scene from (-10,0) puts the
    // scene's origin at (110,50).
    return frmPrincipal->mapToGlobal(QPoint(0, 0)) - canto.toPoint();
}

void TGadget::TrazerParaTela() {
    PosicaoInicial();
    if (frmPrincipal) {
        frmPrincipal->raise();
    }
    // Saving can raise from SalvarIni after the gadget has already moved and come to the front.
    SalvaPosicao();
}

void TGadget::SalvaPosicao() {
    // Without a configuration the position is not kept anywhere.
    if (FConfig) {
        FConfig->FPosX = plat::FloatToStr(rtgGadget->X());
        FConfig->FPosY = plat::FloatToStr(rtgGadget->Y());
        FConfig->SalvarIni();
    }
}

void TGadget::AjustaGadget(TRectangle* RectBase, bool RetiraMaxMin) {
    // For example, content of 400×150 with the 23-wide strip gives a 433×160 container, with the
    // strip at x 405.
    rtgGadget->setWidth(rtgMenu->Width() + RectBase->Width() + 10);
    rtgGadget->setHeight(RectBase->Height() + 10);
    RectBase->setPosition(0, 0);
    rtgMenu->setPosition(RectBase->Width() + 5, 0);
    if (RetiraMaxMin) {
        this->RetiraMaxMin();
    }
}

void TGadget::RetiraMaxMin() {
    rtgMax->setVisible(false);
    rtgMin->setVisible(false);
    for (TRectangle* botao : {rtgConfig, rtgAbout, rtgMover}) {
        // Each button moves up by max's height less 2, which is 21 for 23-unit buttons: 42→21,
        // 63→42, 84→63. Every call shifts them again.
        botao->setY(botao->Y() - rtgMax->Height() + 2);
    }
}

void TGadget::AssociaEventosComuns(TControl* Rectang) {
    if (!Rectang) {
        return;
    }
    // These replace any press, release, enter and leave handlers the control already had.
    Rectang->OnMouseDown = Evento(this, &TGadget::RMoverMouseDown);
    Rectang->OnMouseUp = Evento(this, &TGadget::RMoverMouseUp);
    Rectang->OnMouseEnter = Evento(this, &TGadget::RFecharMouseEnter);
    Rectang->OnMouseLeave = Evento(this, &TGadget::RFecharMouseLeave);
    for (TControl* filho : Rectang->Controls()) {
        try {
            AssociaEventosComuns(filho);
        } catch (...) {
            // One part that cannot take the events does not keep the others from them.
        }
    }
}

void TGadget::VerificaPosForm(QWidget* Form, TRectangle* rtgComp) {
    // The gadget's positions become screen positions by the scene's origin on the desktop.
    const QPoint origem = OrigemCena();
    const double gx = rtgGadget->X() + origem.x();
    const double gy = rtgGadget->Y() + origem.y();
    const double cx = rtgComp->X();
    const double cy = rtgComp->Y();
    const double cw = rtgComp->Width();
    const double fw = Form->width();
    // Halves go to the even neighbour.
    auto arredonda = [](double v) { return static_cast<int>(std::nearbyint(v)); };
    // Centred on the content rectangle. For example, a 300-wide form over a 200-wide rectangle at
    // cx 50, with the gadget at desktop x 1000, gets left 1000+50−50 = 1000.
    if (fw > cw) {
        Form->move(arredonda(gx + cx - (fw - cw) / 2), arredonda(gy));
    } else if (fw < cw) {
        Form->move(arredonda(gx + cx + (cw - fw) / 2), arredonda(gy));
    } else {
        Form->move(arredonda(gx + cx), arredonda(gy + cy));
    }
}

void TGadget::VerificaMargens(QWidget* Form) {
    const QScreen* telaGadget = TelaDoGadget();
    const QRect tela = telaGadget ? telaGadget->geometry() : areaTela();
    int left = Form->x();
    int top = Form->y();
    // Left and top are clamped first and right and bottom after, so a form larger than the screen
    // ends up with its right and bottom edges on the screen's. For example, a 300-wide form at x
    // 1800 on a 1920-wide screen moves to 1620.
    if (left < tela.left()) {
        left = tela.left();
    }
    if (left + Form->width() > tela.left() + tela.width()) {
        left = tela.left() + tela.width() - Form->width();
    }
    if (top < tela.top()) {
        top = tela.top();
    }
    if (top + Form->height() > tela.top() + tela.height()) {
        top = tela.top() + tela.height() - Form->height();
    }
    Form->move(left, top);
}

void TGadget::RFecharClick(TComponent*) {
    // The start-with-Windows call and the icon removal run before the save, so a failed save does
    // not undo them. Only plat::Exception is caught here.
    IniciarComWindows(getTitulo(), false);
    DestroiIcone();
    if (FConfig) {
        FConfig->FIniWindows = QStringLiteral("0");
        try {
            FConfig->SalvarIni();
        } catch (const plat::Exception& e) {
            // The gadget closes all the same: staying half-closed (no tray icon, no autostart
            // entry) helps no one. What is lost is what this save would have kept.
            plat::ShowError(e.message() + QStringLiteral("\r\nO gadget será fechado; a posição em que "
                                                         "ele está não foi guardada."));
        }
    }
    if (frmPrincipal) {
        frmPrincipal->Close();
    }
}

double TGadget::OpacidadeConfigurada() const {
    try {
        // A value of "80" gives 0.8.
        return plat::StrToInt(FConfig ? FConfig->FTransparencia : QString()) / 100.0;
    } catch (const plat::EConvertError&) {
        return 1.0;
    }
}

void TGadget::AjustaOpacidadeConteudo(double opacidade) {
    // Only plain rectangles of the container: the strip, shapes of other kinds and images
    // are left to the gadget itself.
    for (TControl* c : rtgGadget->Controls()) {
        // IsExactly leaves out subclasses of TRectangle. The strip is left out by the name the
        // constructor gave it.
        if (c->IsExactly<TRectangle>() && c->Name() != QLatin1String("rtgMenu")) {
            c->setOpacity(opacidade);
        }
    }
}

void TGadget::RFecharMouseEnter(TComponent*) {
    tmrEscMenu->setEnabled(false);
    // An entry also ends a fade under way: the strip stays while the pointer is over it.
    tmrFade->setEnabled(false);
    FPassosFade = 0;
    rtgMenu->setVisible(true);
    rtgMenu->setOpacity(1);
    AjustaOpacidadeConteudo(1);
}

void TGadget::RFecharMouseLeave(TComponent*) {
    // No hide wait starts during a drag, and the release does not start one, so the strip stays
    // until the pointer next leaves.
    if (!Capturar) {
        tmrEscMenu->setEnabled(true);
    }
    // The content returns to its configured opacity on every leave, during a drag too.
    AjustaOpacidadeConteudo(OpacidadeConfigurada());
}

void TGadget::tmrEscMenuTimer(TComponent*) {
    // One-shot: the wait stops itself and hands over to the fade.
    tmrEscMenu->setEnabled(false);
    FPassosFade = PASSOS_FADE;
    tmrFade->setEnabled(true);
}

void TGadget::passoFade(TComponent*) {
    // Stops a fade timer that was left running with no steps to do.
    if (FPassosFade <= 0) {
        tmrFade->setEnabled(false);
        return;
    }
    rtgMenu->setOpacity(std::max(0.0, rtgMenu->opacity() - DEGRAU_FADE));
    if (--FPassosFade == 0) {
        tmrFade->setEnabled(false);
        rtgMenu->setVisible(false);
    }
}

void TGadget::RMaximizarClick(TComponent*) {
    rtgMin->setVisible(true);
    rtgMax->setVisible(false);
}

void TGadget::RMinimizarClick(TComponent*) {
    rtgMin->setVisible(false);
    rtgMax->setVisible(true);
}

void TGadget::RMoverMouseDown(TComponent*, const TMouseInfo& info) {
    if (!(info.Buttons & Qt::LeftButton)) {
        return;
    }
    Capturar = true;
    // While it only moves, the gadget is drawn from pictures of its parts.
    rtgGadget->setGuardaDesenho(true);
    tmrMover->setEnabled(true);
    // Pausing the main timer keeps IniciarGadget from running in the middle of a drag.
    tmrPrincipal->setEnabled(false);
    // The drag starts from the container's position truncated to whole units, and from the
    // pointer's position at the press.
    PosIniObjeto = QPoint(static_cast<int>(std::trunc(rtgGadget->X())),
                          static_cast<int>(std::trunc(rtgGadget->Y())));
    MouseDownInic = plat::GetCursorPos();
}

void TGadget::tmrMoverTimer(TComponent*) {
    MouseDownAtu = plat::GetCursorPos();
    if (Capturar) {
        // The start position plus the pointer's displacement. For example, starting at (1320,20)
        // with the press at (1500,30) and the pointer now at (1400,80) gives (1220,70).
        rtgGadget->setPosition(MouseDownAtu.x() - MouseDownInic.x() + PosIniObjeto.x(),
                               MouseDownAtu.y() - MouseDownInic.y() + PosIniObjeto.y());
    }
}

void TGadget::RMoverMouseUp(TComponent* Sender, const TMouseInfo&) {
    if (Capturar) {
        // Where the pointer was let go, even if no frame came since it last moved.
        tmrMoverTimer(Sender);
    }
    // These run on every release, even one with no drag under way: the main timer restarts and the
    // position is saved.
    Capturar = false;
    rtgGadget->setGuardaDesenho(false);
    tmrMover->setEnabled(false);
    tmrPrincipal->setEnabled(true);
    SalvaPosicao();
}
