#include "gadgets/ClassNuvoro.h"

#include "common/Registro.h"
#include "common/UFuncoesVariaveisGui.h"
#include "dialogs/AcimaDoGadget.h"
#include "dialogs/UAbout.h"
#include "dialogs/UConfGadGet.h"
#include "gadgets/TConexao.h"
#include "gadgets/TConfig.h"
#include "gadgets/UImagensIcones.h"
#include "platform/Notificacao.h"
#include "platform/SysUtils.h"
#include "scene/TForm.h"

#include <QMessageBox>
#include <QScreen>
#include <QSaveFile>
#include <algorithm>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <limits>
#include <mutex>

namespace {

const QString kFormatoValor = QStringLiteral("#,###0.00");
const QString kFormatoPorcentagem = QStringLiteral("##0.00");
const QString kTodasFiliais = QStringLiteral("Todas as Filiais");
const QString kFonte = QStringLiteral("Tahoma");

// The labels' text colour of the host form's style for the percentage under the dial.
constexpr TAlphaColor claDarkgray = 0xFFA9A9A9;
constexpr TAlphaColor corPonteiro = 0xFFFF0000;
constexpr TAlphaColor corTermometro = 0xFF9D1717;
// The pace marks: white, edged in near black, so they read on the dial's coloured rim and on
// the thermometer's grey tube alike, and are told apart from the red needle and column.
constexpr TAlphaColor corRitmo = 0xFFFFFFFF;
constexpr TAlphaColor corBordaRitmo = 0xFF202020;
// The dial's pivot, in the dial picture, and the radii between which its pace mark stands:
// beyond the needle's tip (61 from the pivot), across the coloured rim.
constexpr double kPivoX = 74;
constexpr double kPivoY = 76;
constexpr double kRitmoRaioDentro = 63;
constexpr double kRitmoRaioFora = 74;
// The thermometer's pace mark: right of the tube, at the level of today's target.
constexpr double kRitmoTermoX = 146;
constexpr double kRitmoTermoAltura = 4;
// The opacity of figures that could not be refreshed.
constexpr double kOpacidadeVelho = 0.4;
// The outage's box keeps this far from the gadget; a window manager's frame adds about this
// much to its height.
constexpr int kAfastamento = 8;
constexpr int kMolduraJanela = 30;

QString horaCurta(const QDateTime& momento) {
    return momento.time().toString(plat::FormatSettings().ShortTimeFormat);
}

TLabel* novoLabel(TControl* dono) {
    return new TLabel(dono);
}

} // namespace

TNuvoro::TNuvoro(TForm* AOwner)
    : TGadgetSimples(AOwner),
      m_tempoAtualizacao(std::make_unique<QTimer>()) {
    novoObservador();
    m_tempoAtualizacao->setSingleShot(true);
    QObject::connect(m_tempoAtualizacao.get(), &QTimer::timeout, m_tempoAtualizacao.get(),
                     [this] { AtualizacaoEsgotada(); });
    // The figures' tooltips show while another window has the focus, as it mostly does.
    if (AOwner) {
        AOwner->setAttribute(Qt::WA_AlwaysShowToolTips);
    }
    m_tmrVelho.setSingleShot(true);
    QObject::connect(&m_tmrVelho, &QTimer::timeout, &m_tmrVelho, [this] { MostraFrescor(); });

    setInformacoes(NOME_GGT_NUVORO, VERSAO_GADGET,
                   QStringLiteral("Relvix - Relatório de Faturamento por Pedido"),
                   QStringLiteral("Esta gadget permite acompanhar o andamento das vendas com base "
                                  "numa meta estipulada pelo usuário. É realizado também, uma "
                                  "projeção do montante que será vendido ao final de um "
                                  "determinado período."));
    PosGradIni = QPointF(0.5, 1);
    PosGradFim = QPointF(0.5, 0);

    // The dial view: its detail panel, then the dial with its logo, needle and percentage.
    rtgPrincipal->setSize(281, 241);
    AplicaVisualPainel(rtgPrincipal);
    ConstroiPainel(rtgPrincipal, rrtMetaGauge, lblVendasGauge, lblTendenciaGauge, lblPeriodoGauge,
                   lblPeriodoGauge2, lblMetaGauge, lblNomeFilialGau, 150);

    imgGauge = new TImage(rtgGadget);
    imgGauge->setPosition(118, 36);
    imgGauge->setSize(151, 151);
    imgGauge->setBitmap(ImagensIcones->imgGauge);
    LigaEventosImagem(imgGauge);

    imgDiversas = new TImage(imgGauge);
    imgDiversas->setPosition(50, 44);
    imgDiversas->setSize(50, 16);
    imgDiversas->setBitmap(ImagensIcones->imgLogoCinza);

    // Under the needle in the stacking order, though the two never meet.
    rtgRitmoGauge = CriaMarcaRitmo(imgGauge, "rtgRitmoGauge");
    rtgRitmoGauge->setPosition(kPivoX - 2, kPivoY - kRitmoRaioFora);
    rtgRitmoGauge->setSize(4, kRitmoRaioFora - kRitmoRaioDentro);
    rtgRitmoGauge->setRotationCenter(0.5, kRitmoRaioFora / (kRitmoRaioFora - kRitmoRaioDentro));

    lnPonteiro = new TLine(imgGauge);
    lnPonteiro->setPosition(74, 15);
    lnPonteiro->setSize(20, 61);
    lnPonteiro->setLineType(TLineType::Left);
    lnPonteiro->setStrokeColor(corPonteiro);
    lnPonteiro->setStrokeThickness(2);
    lnPonteiro->setRotationCenter(0, 1);

    lblPorcGauge = novoLabel(imgGauge);
    lblPorcGauge->setColor(claDarkgray);
    ConfigLabel(lblPorcGauge, kFonte, QString(), 17, fsBold, -20, 92, 189, TTextAlign::Center,
                false, false);

    imgDiversas = new TImage(rtgPrincipal);
    imgDiversas->setPosition(216, 218);
    imgDiversas->setSize(52, 17);
    imgDiversas->setBitmap(ImagensIcones->imgLogoBrenk);

    // The thermometer view: its detail panel, then the thermometer with its column and marker.
    rtgSecundario = new TRectangle(rtgGadget);
    rtgSecundario->setPosition(60, 0);
    rtgSecundario->setSize(221, 241);
    AplicaVisualPainel(rtgSecundario);
    rtgSecundario->setVisible(false);
    ConstroiPainel(rtgSecundario, rrtMetaTermo, lblValorVenda, lblTendencia, lblPeriodo,
                   lblPeriodo2, lblMeta, lblNomeFilialTer, 151);

    imgTermometro = new TImage(rtgGadget);
    imgTermometro->setPosition(98, 36);
    imgTermometro->setSize(274, 180);
    imgTermometro->setBitmap(ImagensIcones->imgTermometro);
    imgTermometro->setVisible(false);
    LigaEventosImagem(imgTermometro);

    rtgTerm = new TRectangle(imgTermometro);
    rtgTerm->setPosition(143.5, 103);
    rtgTerm->setSize(0, 10);
    rtgTerm->setFillColor(corTermometro);
    rtgTerm->setStrokeColor(corTermometro);
    rtgTerm->setRotationCenter(0, 1);
    rtgTerm->setRotationAngle(270);

    rtgRitmoTermo = CriaMarcaRitmo(imgTermometro, "rtgRitmoTermo");
    rtgRitmoTermo->setPosition(kRitmoTermoX, 113 - kRitmoTermoAltura / 2);
    rtgRitmoTermo->setSize(10, kRitmoTermoAltura);

    lnTerm = new TLine(imgTermometro);
    lnTerm->setPosition(127, 113);
    lnTerm->setSize(17, 10);
    lnTerm->setLineType(TLineType::Top);
    lnTerm->setStrokeColor(corTermometro);

    lblPorcTerm = novoLabel(imgTermometro);
    ConfigLabel(lblPorcTerm, kFonte, QStringLiteral("0%"), 11, 0, -4, 105, 128,
                TTextAlign::Trailing, false, false);

    imgDiversas = new TImage(rtgSecundario);
    imgDiversas->setPosition(156, 218);
    imgDiversas->setSize(52, 17);
    imgDiversas->setBitmap(ImagensIcones->imgLogoBrenk);

    imgVelhoGauge = CriaMarcaVelho(rtgPrincipal);
    imgVelhoTermo = CriaMarcaVelho(rtgSecundario);

    rtgMenu->BringToFront();
    AjustaGadget(rtgPrincipal, false);
    for (TControl* superficie :
         {static_cast<TControl*>(rtgPrincipal), static_cast<TControl*>(rtgSecundario),
          static_cast<TControl*>(imgTermometro), static_cast<TControl*>(imgGauge)}) {
        AssociaEventosComuns(superficie);
    }
    // Registered to start with the session; a registration that cannot be written does not
    // stop the gadget.
    IniciarComWindows(getTitulo(), true);
}

TNuvoro::~TNuvoro() {
    // A worker owns its connection and its copy of the settings; one that is still waiting
    // for a database within its time bound is let finish. (The program itself ends without
    // waiting.)
    m_atualizacao->waitForFinished();
    LargaConexao(std::move(m_conexaoDaAtualizacao));
    LargaConexao(std::move(m_conexaoMantida));
}

void TNuvoro::LargaConexao(std::shared_ptr<TConexao> conexao) {
    if (!conexao || !conexao->conectado()) {
        return;
    }
    poolAtualizacao().start([conexao = std::move(conexao)] {
        const std::lock_guard<std::mutex> trava(conexao->trava());
        conexao->desconectarBanco();
    });
}

TImage* TNuvoro::CriaMarcaVelho(TRectangle* painel) {
    // In the panel's top right corner, clear of its rounding and of the dial and thermometer.
    auto* marca = new TImage(painel);
    marca->setName(painel == rtgPrincipal ? QStringLiteral("imgVelhoGauge")
                                          : QStringLiteral("imgVelhoTermo"));
    marca->setPosition(painel->Width() - 24, 8);
    marca->setSize(16, 16);
    marca->setBitmap(ImagensIcones->imgIcoVelho);
    marca->setVisible(false);
    return marca;
}

QThreadPool& TNuvoro::poolAtualizacao() {
    // Its threads stay: a refresh a minute on a thread that ended 30 s after the last one
    // would start a new thread every time, with a new stack, the database client's data for
    // that thread and the allocator's arena to settle again. Refreshes follow one another, so
    // one thread serves them all; another starts only while a refresh hangs past its bound.
    static QThreadPool pool;
    static const bool configurado = [] {
        pool.setMaxThreadCount(16);
        pool.setExpiryTimeout(-1);
        return true;
    }();
    (void)configurado;
    return pool;
}

void TNuvoro::novoObservador() {
    m_atualizacao = std::make_unique<QFutureWatcher<TAtualizacaoVendas>>();
    QObject::connect(m_atualizacao.get(), &QFutureWatcherBase::finished, m_atualizacao.get(),
                     [this] { ConcluirAtualizacao(); });
}

TRectangle* TNuvoro::CriaMarcaRitmo(TControl* dono, const char* nome) {
    auto* marca = new TRectangle(dono);
    marca->setName(QLatin1String(nome));
    marca->setFillColor(corRitmo);
    marca->setStrokeColor(corBordaRitmo);
    marca->setStrokeThickness(1);
    // A press on it is a press on the picture: the drag starts as anywhere else.
    marca->setHitTest(false);
    marca->setVisible(false);
    return marca;
}

TBrush TNuvoro::Gradiente(TAlphaColor embaixo, TAlphaColor emCima) const {
    TBrush fill;
    fill.Kind = TBrushKind::Gradient;
    fill.StartPosition = PosGradIni;
    fill.StopPosition = PosGradFim;
    fill.Points = {{embaixo, 0}, {emCima, 1}};
    return fill;
}

void TNuvoro::AplicaVisualPainel(TRectangle* painel) const {
    painel->setFill(Gradiente(0xFFB4B4B4, 0xFFE5E5E5));
    painel->setStrokeColor(claNull);
    painel->setXRadius(20);
    painel->setYRadius(20);
}

void TNuvoro::AplicaVisualMeta(TRoundRect* caixa) const {
    // Rounded only at the top right and the bottom left.
    caixa->setFill(Gradiente(0xFF454545, 0xFF828282));
    caixa->setStrokeColor(claNull);
    caixa->setCorners(TopRight | BottomLeft);
}

void TNuvoro::ConstroiPainel(TRectangle* painel, TRoundRect*& rrtMeta, TLabel*& lblVendas,
                             TLabel*& lblTend, TLabel*& lblPer, TLabel*& lblPer2,
                             TLabel*& lblMetaValor, TLabel*& lblNomeFilial, double larguraTitulo) {
    rrtMeta = new TRoundRect(painel);
    rrtMeta->setPosition(0, 209);
    rrtMeta->setSize(121, 32);
    AplicaVisualMeta(rrtMeta);

    CriarLabel(painel, QString(), kFonte, NOME_GGT_NUVORO, 15, fsBold, 10, 0, larguraTitulo, 15,
               TTextAlign::Leading, false, true);
    CriarLabel(painel, QString(), kFonte, QStringLiteral("Valor total das vendas:"), 11, fsBold, 8,
               48, 100, 23, TTextAlign::Leading, true, false);
    CriarLabel(painel, QString(), kFonte, QStringLiteral("Tendência de venda:"), 11, fsBold, 8, 104,
               100, 23, TTextAlign::Leading, true, false);
    CriarLabel(rrtMeta, QString(), kFonte, QStringLiteral("Meta (R$):"), 11, fsBold, 8, 2, 110, 15,
               TTextAlign::Leading, false, true);

    lblVendas = novoLabel(painel);
    ConfigLabel(lblVendas, kFonte, QString(), 12, 0, 8, 72, 100, TTextAlign::Trailing, false,
                false);
    lblTend = novoLabel(painel);
    ConfigLabel(lblTend, kFonte, QString(), 12, 0, 8, 128, 100, TTextAlign::Trailing, false, false);
    lblPer = novoLabel(painel);
    ConfigLabel(lblPer, kFonte, QString(), 11, fsBold, 8, 156, 111, TTextAlign::Leading, false,
                false);
    lblPer2 = novoLabel(painel);
    ConfigLabel(lblPer2, kFonte, QString(), 11, 0, 8, 171, 128, TTextAlign::Leading, false, false);
    lblMetaValor = novoLabel(rrtMeta);
    ConfigLabel(lblMetaValor, kFonte, QString(), 11, 0, 0, 16, 115, TTextAlign::Trailing, false,
                false);
    lblNomeFilial = novoLabel(painel);
    ConfigLabel(lblNomeFilial, kFonte, kTodasFiliais, 11, fsBold, 8, 190, 170, TTextAlign::Leading,
                false, false);
}

void TNuvoro::LigaEventosImagem(TImage* imagem) {
    imagem->OnMouseEnter = Evento<TGadget>(this, &TGadget::RFecharMouseEnter);
    imagem->OnMouseLeave = Evento<TGadget>(this, &TGadget::RFecharMouseLeave);
    imagem->OnMouseDown = Evento<TGadget>(this, &TGadget::RMoverMouseDown);
    imagem->OnMouseUp = Evento<TGadget>(this, &TGadget::RMoverMouseUp);
}

void TNuvoro::CriarLabel(TControl* Parent, const QString& NomeLabel, const QString& Fonte,
                         const QString& Texto, int Tamanho, unsigned Estilo, double X, double Y,
                         double Width, double Height, TTextAlign Alinhamento, bool WordWrap,
                         bool AutoSize) {
    auto* label = new TLabel(Parent);
    label->setName(NomeLabel);
    label->setFontFamily(Fonte);
    label->setFontSize(Tamanho);
    label->setFontStyle(Estilo);
    label->setHorzAlign(Alinhamento);
    label->setText(Texto);
    label->setSize(Width, Height);
    label->setWordWrap(WordWrap);
    label->setAutoSize(AutoSize);
    label->setPosition(X, Y);
}

void TNuvoro::ConfigLabel(TLabel* ALabel, const QString& Fonte, const QString& Texto, int Tamanho,
                          unsigned Estilo, double X, double Y, double Width, TTextAlign Alinhamento,
                          bool WordWrap, bool AutoSize) {
    ALabel->setFontFamily(Fonte);
    ALabel->setFontSize(Tamanho);
    ALabel->setFontStyle(Estilo);
    ALabel->setHorzAlign(Alinhamento);
    ALabel->setText(Texto);
    ALabel->setWidth(Width);
    ALabel->setWordWrap(WordWrap);
    ALabel->setAutoSize(AutoSize);
    ALabel->setPosition(X, Y);
}

double TNuvoro::AngDoValor(double Porcentagem) {
    if (!(Porcentagem >= 0)) {
        return -100;
    }
    if (Porcentagem > 100) {
        return 100;
    }
    return 2 * Porcentagem - 100;
}

bool TNuvoro::Atualizando() const {
    return m_atualizacao->isRunning();
}

TImage* TNuvoro::ImagemDaVista() const {
    return FConfig && FConfig->FModo == QLatin1String("T") ? imgTermometro : imgGauge;
}

TRectangle* TNuvoro::PainelDaVista() const {
    return FConfig && FConfig->FModo == QLatin1String("T") ? rtgSecundario : rtgPrincipal;
}

double TNuvoro::OpacidadeDaVista() const {
    return ValorConfig::inteiro(FConfig->FTransparencia, "Transparencia") / 100.0;
}

void TNuvoro::IniciarGadget(TComponent* Sender) {
    try {
        TGadgetSimples::IniciarGadget(Sender);

        // The view's opacity now; the rest of the view once the branch name is known.
        const double opacidade = OpacidadeDaVista();
        for (TControl* c :
             {static_cast<TControl*>(imgTermometro), static_cast<TControl*>(rtgSecundario),
              static_cast<TControl*>(imgGauge), static_cast<TControl*>(rtgPrincipal)}) {
            c->setOpacity(opacidade);
        }
    } catch (const std::exception&) {
        // A setting that does not convert: this refresh ends here, and says so once.
        RegistraFalha(TFalhaAtualizacao::daExcecaoAtual());
        return;
    }
    // The notification-area icon was made anew with the title alone.
    MostraFrescor();
    IniciarAtualizacao();
}

void TNuvoro::IniciarAtualizacao() {
    if (Atualizando()) {
        // Settings saved, or a tick, while the database still works: one more run follows.
        m_outraAtualizacao = true;
        return;
    }
    m_outraAtualizacao = false;
    const TConfig copia = *FConfig;
    // Each refresh on a connection of its own, which the worker owns: one that hangs is
    // abandoned with it. A remote database's connection kept from the last good refresh is
    // handed on, unless the settings now name another database or user, or it has been idle
    // too long to be trusted.
    std::shared_ptr<TConexao> conexao = std::move(m_conexaoMantida);
    if (conexao && (!conexao->mesmasConfiguracoes(*FConexao) ||
                    m_conexaoMantidaDesde.elapsed() >= m_ociosidadeMaxima.count())) {
        LargaConexao(std::move(conexao));
    }
    if (!conexao) {
        conexao = FConexao->novaConexao();
    }
    m_conexaoDaAtualizacao = conexao;
    m_atualizacao->setFuture(QtConcurrent::run(&poolAtualizacao(), [copia, conexao] {
        return TAtualizacaoVendas::executar(copia, *conexao);
    }));
    m_tempoAtualizacao->start(m_limiteAtualizacao);
}

// Test hook, for the end-to-end tests only: when VORTENA_DUMP_LABELS names a file, every
// finished refresh writes the texts of both views' labels there, one "name=text" line each
// (UTF-8), so a test can compare what the gadget shows without reading pixels. Without the
// variable nothing happens.
static void gravaRotulosParaTeste(const TNuvoro& g) {
    const QString arquivo = qEnvironmentVariable("VORTENA_DUMP_LABELS");
    if (arquivo.isEmpty()) {
        return;
    }
    const std::pair<const char*, const TLabel*> rotulos[] = {
        {"lblVendasGauge", g.lblVendasGauge},     {"lblTendenciaGauge", g.lblTendenciaGauge},
        {"lblPeriodoGauge", g.lblPeriodoGauge},   {"lblPeriodoGauge2", g.lblPeriodoGauge2},
        {"lblMetaGauge", g.lblMetaGauge},         {"lblPorcGauge", g.lblPorcGauge},
        {"lblNomeFilialGau", g.lblNomeFilialGau}, {"lblValorVenda", g.lblValorVenda},
        {"lblTendencia", g.lblTendencia},         {"lblPeriodo", g.lblPeriodo},
        {"lblPeriodo2", g.lblPeriodo2},           {"lblMeta", g.lblMeta},
        {"lblPorcTerm", g.lblPorcTerm},           {"lblNomeFilialTer", g.lblNomeFilialTer},
    };
    QSaveFile f(arquivo); // written whole or not at all: a reader never sees half a file
    if (!f.open(QIODevice::WriteOnly)) {
        return;
    }
    for (const auto& [nome, rotulo] : rotulos) {
        f.write(QByteArray(nome) + '=' + rotulo->Text().toUtf8() + '\n');
    }
    f.commit();
}

void TNuvoro::ConcluirAtualizacao() {
    m_tempoAtualizacao->stop();
    Concluir(m_atualizacao->result());
}

void TNuvoro::Concluir(const TAtualizacaoVendas& r) {
    std::shared_ptr<TConexao> conexao = std::move(m_conexaoDaAtualizacao);
    bool bom = false;
    if (r.falhou == TAtualizacaoVendas::Etapa::NomeFilial) {
        RegistraFalha(r.falha);
    } else {
        try {
            AplicaVisualizacao(r);
            AtualizaValores(r);
            if (r.falhou == TAtualizacaoVendas::Etapa::Nenhuma) {
                RegistraSucesso();
                bom = true;
            } else {
                RegistraFalha(r.falha);
            }
        } catch (const std::exception&) {
            RegistraFalha(TFalhaAtualizacao::daExcecaoAtual());
        }
    }
    // Only a good refresh's connection is kept (its worker left it attached); any failure
    // lets it go.
    if (bom && r.conexaoMantida) {
        m_conexaoMantida = std::move(conexao);
        m_conexaoMantidaDesde.start();
    } else {
        LargaConexao(std::move(conexao));
    }
    gravaRotulosParaTeste(*this);
    if (m_outraAtualizacao) {
        IniciarAtualizacao();
    }
}

void TNuvoro::AtualizacaoEsgotada() {
    if (!Atualizando()) {
        return;
    }
    // The worker goes on alone with its connection, which is never used again; its result,
    // should it ever come, is dropped with the observer. This refresh failed as any other
    // that gets no answer.
    novoObservador();
    m_conexaoDaAtualizacao.reset();
    RegistraFalha({TFalhaAtualizacao::Tipo::SemResposta,
                   QStringLiteral("nenhuma resposta em %1 s")
                       .arg(double(m_limiteAtualizacao.count()) / 1000.0)});
    gravaRotulosParaTeste(*this);
    if (m_outraAtualizacao) {
        IniciarAtualizacao();
    }
}

void TNuvoro::RegistraFalha(const TFalhaAtualizacao& falha) {
    const TFrescorDados::Acao acao = m_frescor.falha(falha, plat::Now());
    // One line per failure; the client's reason can span lines.
    qCWarning(lcAtualizacao).noquote()
        << QStringLiteral("a atualização falhou (%1): %2").arg(falha.estado(), falha.motivo.simplified());
    if (acao == TFrescorDados::Acao::Avisar) {
        MostraAviso(falha.mensagem());
    }
    m_tmrVelho.stop();
    MostraFrescor();
}

void TNuvoro::RegistraSucesso() {
    const QDateTime falhavaDesde = m_frescor.falhaDesde();
    const TFalhaAtualizacao falha = m_frescor.ultimaFalha();
    if (m_frescor.sucesso(plat::Now()) == TFrescorDados::Acao::FecharAviso) {
        qCInfo(lcAtualizacao).noquote()
            << QStringLiteral("a atualização voltou a funcionar (%1 desde %2)")
                   .arg(falha.estado(), horaCurta(falhavaDesde));
        if (m_aviso) {
            m_aviso->hide();
        }
    }
    // The figures turn stale if no good refresh follows within two periods.
    const qint64 periodo = tmrPrincipal->Interval();
    if (periodo > 0) {
        m_tmrVelho.start(int(std::min<qint64>(2 * periodo + 1000, std::numeric_limits<int>::max())));
    } else {
        m_tmrVelho.stop();
    }
    MostraFrescor();
}

void TNuvoro::MostraAviso(const QString& texto) {
    if (!m_aviso) {
        // Not modal: the gadget stays usable while the box is open, and a good refresh closes
        // it.
        m_aviso = std::make_unique<QMessageBox>(QMessageBox::Critical, getTitulo(), QString(),
                                                QMessageBox::Ok);
        m_aviso->setTextFormat(Qt::PlainText);
        m_aviso->setWindowModality(Qt::NonModal);
    }
    // Another failure: the box shows anew, with its own message.
    m_aviso->hide();
    m_aviso->setText(texto);
    mostraAcimaDoGadget(m_aviso.get(), this);
    // Beside the gadget, not over its figures: below it, or above it where the screen ends.
    m_aviso->adjustSize();
    const QRect gadget = RetanguloGlobal();
    const QScreen* tela = TelaDoGadget();
    const int altura = m_aviso->height() + kMolduraJanela;
    // The window manager's frame goes around the box, its title bar above the given point.
    int y = gadget.bottom() + kAfastamento + kMolduraJanela;
    if (tela && y + altura > tela->availableGeometry().bottom()) {
        y = gadget.top() - kAfastamento - m_aviso->height();
    }
    m_aviso->move(gadget.left(), y);
    VerificaMargens(m_aviso.get());
    m_aviso->show();
}

QMessageBox* TNuvoro::AvisoAberto() const {
    return m_aviso && m_aviso->isVisible() ? m_aviso.get() : nullptr;
}

void TNuvoro::MostraFrescor() {
    const qint64 periodo = tmrPrincipal->Interval();
    const QDateTime agora = plat::Now();
    const bool velho = m_frescor.velho(agora, periodo);
    const QString dica = m_frescor.dica(agora, periodo);

    // The figures read from the database dim; the settings' own (the target, the period, the
    // branch) stay as they are.
    for (TLabel* figura : {lblVendasGauge, lblTendenciaGauge, lblPorcGauge, lblValorVenda,
                           lblTendencia, lblPorcTerm}) {
        figura->setOpacity(velho ? kOpacidadeVelho : 1.0);
    }
    imgVelhoGauge->setVisible(velho);
    imgVelhoTermo->setVisible(velho);
    // Child parts without a tooltip of their own show their panel's or picture's.
    // The pace lines above it, while there is a target.
    QStringList linhas = m_dicaRitmo;
    if (!dica.isEmpty()) {
        linhas << dica;
    }
    for (TControl* c :
         {static_cast<TControl*>(rtgPrincipal), static_cast<TControl*>(rtgSecundario),
          static_cast<TControl*>(imgGauge), static_cast<TControl*>(imgTermometro)}) {
        c->setToolTip(linhas.join(QLatin1Char('\n')));
    }
    // The notification-area icon's tip: the figures, then how fresh they are.
    QString estado = dica;
    if (m_frescor.ultimaBoa().isValid()) {
        estado = QStringLiteral("Vendas: %1 (%2 da meta)\n").arg(lblValorVenda->Text(),
                                                                  lblPorcGauge->Text()) +
                 dica;
    }
    DefineEstadoIcone(estado);
}

void TNuvoro::AplicaVisualizacao(const TAtualizacaoVendas& r) {
    lblNomeFilialTer->setText(FConfig->FEmpresa.isEmpty() ? kTodasFiliais : r.nomeFilial);
    lblNomeFilialGau->setText(lblNomeFilialTer->Text());

    imgGauge->setVisible(false);
    imgTermometro->setVisible(false);
    rtgSecundario->setVisible(false);
    rtgPrincipal->setVisible(false);
    if (FConfig->FModo == QLatin1String("T")) {
        imgTermometro->setVisible(true);
        rtgSecundario->setVisible(true);
    } else {
        imgGauge->setVisible(true);
        rtgPrincipal->setVisible(true);
    }

    // Every run leaves the gadget expanded.
    rtgMax->setVisible(false);
    rtgMin->setVisible(true);
    AtivDesDetTerm = true;
}

void TNuvoro::AtualizaValores(const TAtualizacaoVendas& r) {
    ValorQry = r.ValorQry;
    if (r.falhou == TAtualizacaoVendas::Etapa::Vendas) {
        return;
    }
    Tendencia = r.Tendencia;

    const double meta = ValorConfig::numero(FConfig->FMeta, "Meta");
    lblMeta->setText(plat::FormatFloat(kFormatoValor, meta));
    lblTendencia->setText(plat::FormatFloat(kFormatoValor, Tendencia));
    lblMetaGauge->setText(plat::FormatFloat(kFormatoValor, meta));
    lblTendenciaGauge->setText(plat::FormatFloat(kFormatoValor, Tendencia));

    lblPeriodo2->setText(FConfig->FDataInicial + QStringLiteral(" a ") + FConfig->FDataFinal);
    lblPeriodoGauge->setText(lblPeriodo->Text());
    lblPeriodoGauge2->setText(lblPeriodo2->Text());

    if (meta > 0) {
        Porcentagem = ValorQry * 100 / meta;
        lnPonteiro->setRotationAngle(AngDoValor(Porcentagem));
        rtgTerm->setWidth(Porcentagem);
        lnTerm->setY(113 - Porcentagem);
        // The label rides on the column's top, but stays inside the thermometer's picture
        // once the column has left the tube (above 105 %, or far below zero): its figure can
        // always be read.
        lblPorcTerm->setY(std::clamp(105 - Porcentagem, 0.0,
                                     imgTermometro->Height() - lblPorcTerm->Height()));
        lblPorcGauge->setText(plat::FormatFloat(kFormatoPorcentagem, Porcentagem) +
                              QStringLiteral("%"));
        lblPorcTerm->setText(plat::FormatFloat(kFormatoPorcentagem, Porcentagem) +
                             QStringLiteral("%"));
    } else {
        lnPonteiro->setRotationAngle(-100);
        lblPorcGauge->setText(QStringLiteral("0,00%"));
    }

    lblValorVenda->setText(plat::FormatFloat(kFormatoValor, ValorQry));
    lblVendasGauge->setText(lblValorVenda->Text());

    AtualizaRitmo();
}

void TNuvoro::AtualizaRitmo() {
    Ritmo = TRitmoVendas::calcula(*FConfig, ValorQry, Tendencia);
    m_dicaRitmo = Ritmo.linhasDica();
    rtgRitmoGauge->setVisible(Ritmo.temMeta);
    rtgRitmoTermo->setVisible(Ritmo.temMeta);
    if (!Ritmo.temMeta) {
        return;
    }
    // Where needle and column stand when the total is on today's target.
    const double porcentagemHoje = Ritmo.parcela * 100;
    rtgRitmoGauge->setRotationAngle(AngDoValor(porcentagemHoje));
    rtgRitmoTermo->setY(113 - porcentagemHoje - kRitmoTermoAltura / 2);
    if (Ritmo.atingida) {
        AvisaMetaAtingida();
    }
}

void TNuvoro::AvisaMetaAtingida() {
    if (FConfig->FAvisoMeta == QLatin1String("0")) {
        return;
    }
    if (!m_avisoMeta) {
        m_avisoMeta = std::make_unique<TAvisoMeta>();
    }
    if (m_avisoMeta->primeiraVez(TAvisoMeta::chave(*FConfig))) {
        plat::notificar(getTitulo(), QStringLiteral("vortena"), getTitulo(), Ritmo.textoAtingida());
    }
}

void TNuvoro::RFecharMouseEnter(TComponent* Sender) {
    TGadgetSimples::RFecharMouseEnter(Sender);
    ImagemDaVista()->setOpacity(1);
    PainelDaVista()->setOpacity(1);
    if (!AtivDesDetTerm) {
        PainelDaVista()->setVisible(true);
    }
}

void TNuvoro::RFecharMouseLeave(TComponent* Sender) {
    TGadgetSimples::RFecharMouseLeave(Sender);
    // As the frame does: a Transparencia that is not a whole number counts as 100 here; the
    // next refresh reports it.
    const double opacidade = OpacidadeConfigurada();
    ImagemDaVista()->setOpacity(opacidade);
    PainelDaVista()->setOpacity(opacidade);
    if (!AtivDesDetTerm) {
        PainelDaVista()->setVisible(false);
    }
}

void TNuvoro::RMaximizarClick(TComponent* Sender) {
    TGadgetSimples::RMaximizarClick(Sender);
    PainelDaVista()->setVisible(true);
    AtivDesDetTerm = true;
}

void TNuvoro::RMinimizarClick(TComponent* Sender) {
    TGadgetSimples::RMinimizarClick(Sender);
    PainelDaVista()->setVisible(false);
    AtivDesDetTerm = false;
}

void TNuvoro::RConfClick(TComponent*) {
    abrirConfiguracao(this);
}

void TNuvoro::RAboutClick(TComponent*) {
    // Placed by the dial view's panel, also in the thermometer view.
    abrirSobre(this, rtgPrincipal);
}
