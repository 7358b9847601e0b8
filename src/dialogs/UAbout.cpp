/*
 * Builds the About box in code at fixed pixel positions, styles it with an inline style sheet, and
 * keeps one instance for the process through TInstanciaDialogo. abrirSobre fetches or makes that
 * instance and fills its texts from the gadget. It then places the box with the gadget's own
 * positioning methods, raises it above the gadget and runs it modally. btnOkClick ends that modal
 * run.
 */
#include "dialogs/UAbout.h"

#include "dialogs/AcimaDoGadget.h"
#include "dialogs/InstanciaDialogo.h"
#include "dialogs/TBotaoOk.h"
#include "dialogs/TQuadroFigura.h"
#include "gadgets/TGadget.h"
#include "gadgets/UImagensIcones.h"
#include "platform/Fontes.h"

#include "platform/PaintedShape.h"

#include <QFrame>
#include <QLabel>

namespace {

const char* const ESTILO_ABOUT = R"(
#Rectangle1 {
    border: none;
    border-radius: 10px;
    background: qlineargradient(x1: 0.5, y1: 0, x2: 0.5, y2: 1, stop: 0 #FFFFFF, stop: 1 #B6B6B6);
}
QLabel { color: #000000; background: transparent; }
#lblTitulo { color: #008080; }
)";

// Sizes are in pixels so the text matches the labels' fixed pixel geometry.
QFont tahoma(int pixels, bool negrito = false) {
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPixelSize(pixels);
    fonte.setBold(negrito);
    return fonte;
}

QLabel* criaLabel(QWidget* pai, const char* nome, const QRect& lugar, const QFont& fonte,
                  const QString& texto = {}) {
    auto* label = new QLabel(texto, pai);
    label->setObjectName(QLatin1String(nome));
    label->setGeometry(lugar);
    label->setFont(fonte);
    return label;
}

// "Versão:", "Equivalência:", "Descrição:": bold, right-aligned, on one line.
QLabel* criaLegenda(QWidget* pai, const char* nome, int y, const QString& texto) {
    QLabel* legenda = criaLabel(pai, nome, QRect(5, y, 76, 15), tahoma(11, true), texto);
    legenda->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return legenda;
}

TInstanciaDialogo<TfrmAbout>& instancia() {
    // A function-local static is made on the first call, so the holder exists only once the About
    // box is first asked for.
    static TInstanciaDialogo<TfrmAbout> dialogo;
    return dialogo;
}

} // namespace

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    // Fonts and the icon store are loaded before any control is made, because the window icon and
    // the logo picture come from the store.
    plat::carregaFontes();
    CriaImagensIcones();
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    setWindowIcon(IconePrograma());
    // The translucent background lets the rounded corners of Rectangle1 show the desktop behind
    // them.
    setAttribute(Qt::WA_TranslucentBackground);
    plat::ShapeWithoutCompositor::install(this);
    setFixedSize(380, 204);

    Rectangle1 = new QFrame(this);
    Rectangle1->setObjectName(QStringLiteral("Rectangle1"));
    // Rectangle1 fills the whole dialog and carries the style sheet's gradient and rounded
    // corners; every other control is its child.
    Rectangle1->setGeometry(0, 0, 380, 204);

    imgIcone =
        new TQuadroFigura(TBitmap(QStringLiteral(":/vortena/dlgIconeFamilia.svg")), Rectangle1);
    imgIcone->setObjectName(QStringLiteral("imgIcone"));
    imgIcone->setGeometry(17, 4, 55, 55);

    lblTitulo = criaLabel(Rectangle1, "lblTitulo", QRect(75, 15, 288, 32), tahoma(20));
    lblTitulo->setAlignment(Qt::AlignCenter);
    lblVersao = criaLabel(Rectangle1, "lblVersao", QRect(85, 61, 290, 15), tahoma(11));
    lblVer = criaLegenda(Rectangle1, "lblVer", 61, QStringLiteral("Versão:"));
    lblRC = criaLegenda(Rectangle1, "lblRC", 82, QStringLiteral("Equivalência:"));
    lblRelCons = criaLabel(Rectangle1, "lblRelCons", QRect(85, 82, 290, 15), tahoma(11));
    lblDesc = criaLegenda(Rectangle1, "lblDesc", 103, QStringLiteral("Descrição:"));
    txtDescricao = criaLabel(Rectangle1, "txtDescricao", QRect(87, 103, 286, 62), tahoma(11));
    txtDescricao->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    txtDescricao->setWordWrap(true);

    btnOk = new TBotaoOk(QStringLiteral("OK"), Rectangle1);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setGeometry(150, 173, 80, 22);
    btnOk->setFont(tahoma(11, true));
    // As the default button, OK answers Enter.
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &TfrmAbout::btnOkClick);

    imgLogo = new TQuadroFigura(ImagensIcones->imgLogoBrenk, Rectangle1);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setGeometry(320, 176, 53, 17);

    // The selectors address Rectangle1 and lblTitulo by the object names set above, so renaming
    // either breaks its style.
    setStyleSheet(QLatin1String(ESTILO_ABOUT));
}

TfrmAbout::~TfrmAbout() = default;

void TfrmAbout::CarregaInformacoes(const TGadget* Gadget) {
    if (!Gadget) {
        return;
    }
    lblTitulo->setText(Gadget->getTitulo());
    lblVersao->setText(Gadget->getVersao());
    lblRelCons->setText(Gadget->getRelCons());
    txtDescricao->setText(Gadget->getDescricao());
}

void TfrmAbout::btnOkClick() {
    accept();
}

TfrmAbout* obterFrmAbout() {
    auto& dialogo = instancia();
    // The box is made only on the first call; later calls return the same box still holding what
    // it showed last, so callers fill it again.
    if (!dialogo.get()) {
        dialogo.guardar(std::make_unique<TfrmAbout>());
    }
    return dialogo.get();
}

void liberarFrmAbout() {
    instancia().liberar();
}

void abrirSobre(TGadget* gadget, TRectangle* referencia) {
    TfrmAbout* dialogo = obterFrmAbout();
    dialogo->CarregaInformacoes(gadget);
    // Placing and clamping the box happen before it is raised and shown, so it appears already in
    // place.
    gadget->VerificaPosForm(dialogo, referencia);
    gadget->VerificaMargens(dialogo);
    // The focus is set before showing, so the OK button has its focus glow from the start.
    dialogo->btnOk->setFocus();
    mostraAcimaDoGadget(dialogo, gadget);
    // exec runs a nested event loop and returns only once accept or reject ends it.
    dialogo->exec();
}
