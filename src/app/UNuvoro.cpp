#include "app/UNuvoro.h"

#include "common/UFuncoesVariaveisGui.h"
#include "platform/MessageBoxes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

TfrmNuvoro* frmNuvoro = nullptr;
TInicializacao* Inic = nullptr;
TNuvoro* Gadget = nullptr;

TfrmNuvoro::TfrmNuvoro(QWidget* parent) : TForm(parent) {
    frmNuvoro = this;
    setObjectName(QStringLiteral("frmNuvoro"));
    setWindowTitle(QStringLiteral("Form1"));

    FormCreate();

    m_telasTimer = new QTimer(this);
    m_telasTimer->setSingleShot(true);
    m_telasTimer->setInterval(0);
    connect(m_telasTimer, &QTimer::timeout, this, &TfrmNuvoro::telasMudaram);
    for (QScreen* tela : QGuiApplication::screens()) {
        vigiaTela(tela);
    }
    connect(qApp, &QGuiApplication::screenAdded, this, &TfrmNuvoro::vigiaTela);
    connect(qApp, &QGuiApplication::screenRemoved, this, &TfrmNuvoro::agendaTelas);
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &TfrmNuvoro::agendaTelas);
}

TfrmNuvoro::~TfrmNuvoro() {
    FormDestroy();
    Gadget = nullptr;
    if (frmNuvoro == this) {
        frmNuvoro = nullptr;
    }
}

void TfrmNuvoro::FormCreate() {
    TAvisosInicio& avisos = *this;
    m_inic = std::make_unique<TInicializacao>(objectName(), QStringLiteral("GadGetVendas"),
                                              QStringLiteral("GNQ"), avisos);
    Inic = m_inic.get();

    CobreTelas();
}

void TfrmNuvoro::CobreTelas() {
    if (const QScreen* tela = QGuiApplication::primaryScreen()) {
        const QRect desktop = tela->virtualGeometry();
        setGeometry(desktop);
        cena()->setSceneRect(desktop);
    }
}

void TfrmNuvoro::vigiaTela(QScreen* tela) {
    connect(tela, &QScreen::geometryChanged, this, &TfrmNuvoro::agendaTelas);
    agendaTelas();
}

void TfrmNuvoro::agendaTelas() {
    m_telasTimer->start();
}

void TfrmNuvoro::telasMudaram() {
    CobreTelas();
    if (m_gadget) {
        m_gadget->RecolocaSeForaDaTela();
    }
}

void TfrmNuvoro::FormActivate() {
    if (!Inic || !Inic->IniciandoGadget()) {
        return;
    }
    EscondeBarraTarefa();
    Inic->setIniciandoGadget(false);

    m_gadget = std::make_unique<TNuvoro>(this);
    Gadget = m_gadget.get();
    Gadget->setInicializacao(Inic);
    Gadget->setConfig(Inic->getConfiguracao());
    Gadget->setConexao(Inic->getConexao());
    Gadget->PosicionaGadGet();
    Gadget->IniciarGadget(Gadget);
    // Timed refreshes run from the start, not only once the gadget has been clicked; a press
    // on the gadget still stops the timer and the release starts it again.
    Gadget->tmrPrincipal->setEnabled(true);
}

void TfrmNuvoro::FormDestroy() {
    // The start-up object, the configuration and the connection live until the process ends.
}

bool TfrmNuvoro::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        FormActivate();
    }
    return TForm::event(e);
}

void TfrmNuvoro::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (!m_mostrado) {
        // Being shown as the main window counts as the first activation, also where no window
        // manager hands out focus.
        m_mostrado = true;
        QTimer::singleShot(0, this, &TfrmNuvoro::FormActivate);
    }
}

void TfrmNuvoro::aviso(const QString& texto) {
    plat::MessageDlgWarning(texto);
}

void TfrmNuvoro::mensagem(const QString& texto) {
    plat::ShowMessage(texto);
}

void TfrmNuvoro::encerrar() {
    // Start-up runs before the event loop; the program entry sees the request and ends
    // without showing the form.
    m_encerrar = true;
}
