/*
 * The configuration dialog, built in code on two tabs, reads its stored settings from a TConfig
 * and writes them back on save. The branch and sale-type lists come from the database through a
 * TCargaListas that reports back by signal. The dialog therefore tracks whether those lists are
 * loading, have failed or are loaded, and leaves the two stored values untouched unless they are
 * loaded. Saving checks times, dates, selling days and holidays, writes the configuration file and
 * restarts the gadget. abrirConfiguracao reuses one dialog for the process: it retries lists that
 * are missing, focuses the first usable control, places the box and shows it modally.
 */
#include "dialogs/UConfGadGet.h"

#include "app/UNuvoro.h"
#include "common/UFuncoesVariaveis.h"
#include "dialogs/AcimaDoGadget.h"
#include "dialogs/InstanciaDialogo.h"
#include "dialogs/TBrilhoFoco.h"
#include "gadgets/TConexao.h"
#include "gadgets/TConfig.h"
#include "gadgets/RitmoVendas.h"
#include "gadgets/TGadgetSimples.h"
#include "gadgets/UImagensIcones.h"
#include "platform/Fontes.h"
#include "platform/MessageBoxes.h"
#include "platform/PaintedShape.h"
#include "platform/SysUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>
#include <array>

namespace {

const QString TODAS_FILIAIS = QStringLiteral("Todas as Filiais");
const QString TODOS_TIPOS_VENDA = QStringLiteral("Todos tipos de venda");
// Saved as the sale type when the first entry is chosen; it is also that entry's item data, so
// SelecionaTipoVenda finds it like any other code.
const QString TIPO_VENDA_TODOS = QStringLiteral("0000");
const QString MASCARA_META = QStringLiteral("#0.00");
const QString CARREGANDO = QStringLiteral("Carregando…");
const QString DICA_CARREGANDO =
    QStringLiteral("As filiais e os tipos de venda estão sendo lidos do banco de dados.");
// The opacity list's entries, in their order, as percentages.
const std::array<int, 5> OPACIDADES = {100, 80, 60, 40, 20};

QFont fonteNegrito(const QWidget* w) {
    QFont f = w->font();
    f.setBold(true);
    return f;
}

// A label at a given place; an empty size sizes it to its text.
QLabel* criaLabel(QWidget* pai, const char* nome, const QString& texto, const QRect& lugar,
                  bool negrito = false) {
    auto* label = new QLabel(texto, pai);
    label->setObjectName(QLatin1String(nome));
    if (negrito) {
        label->setFont(fonteNegrito(label));
    }
    if (lugar.size().isEmpty()) {
        label->move(lugar.topLeft());
        label->adjustSize();
    } else {
        label->setGeometry(lugar);
    }
    return label;
}

QLineEdit* criaEdit(QWidget* pai, const char* nome, const QString& texto, const QRect& lugar) {
    auto* edit = new QLineEdit(texto, pai);
    edit->setObjectName(QLatin1String(nome));
    edit->setGeometry(lugar);
    return edit;
}

QComboBox* criaLista(QWidget* pai, const char* nome, const QRect& lugar,
                     const QStringList& itens = {}) {
    auto* lista = new QComboBox(pai);
    lista->setObjectName(QLatin1String(nome));
    lista->setGeometry(lugar);
    lista->addItems(itens);
    // An empty list gets index -1, so no entry shows as chosen until items are added.
    lista->setCurrentIndex(itens.isEmpty() ? -1 : 0);
    return lista;
}

QCheckBox* criaCheck(QWidget* pai, const char* nome, const QString& texto, const QRect& lugar,
                     bool marcado = false) {
    auto* check = new QCheckBox(texto, pai);
    check->setObjectName(QLatin1String(nome));
    check->setGeometry(lugar);
    check->setChecked(marcado);
    return check;
}

QString folhaDeEstilo() {
    QFile arquivo(QStringLiteral(":/vortena/dlgConfiguracao.qss"));
    // A resource that cannot be opened gives an empty sheet, and the dialog then keeps the default
    // style instead of failing.
    return arquivo.open(QIODevice::ReadOnly) ? QString::fromUtf8(arquivo.readAll()) : QString();
}

// What the two lists show when they could not be read.
QString textoFalha(const TFalhaAtualizacao& falha) {
    // Any kind not named here falls through to the general text after the switch.
    switch (falha.tipo) {
    case TFalhaAtualizacao::Tipo::SemConexao:
        return QStringLiteral("Sem conexão com o banco");
    case TFalhaAtualizacao::Tipo::SemResposta:
        return QStringLiteral("O banco não respondeu");
    case TFalhaAtualizacao::Tipo::Banco:
        return QStringLiteral("Erro do banco de dados");
    default:
        break;
    }
    return QStringLiteral("Não foi possível ler");
}

TInstanciaDialogo<TFrmConfiguracao>& instancia() {
    static TInstanciaDialogo<TFrmConfiguracao> dialogo;
    return dialogo;
}

} // namespace

// The connection goes only to TCargaListas, which has the dialog as its parent and so is deleted
// with it.
TFrmConfiguracao::TFrmConfiguracao(TConfig* configuracao, TConexao* conexao, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), FConfiguracao(configuracao),
      FCargaListas(new TCargaListas(*conexao, this)) {
    plat::carregaFontes();
    // The pictures of the style sheet live with the icon store's.
    CriaImagensIcones();
    setObjectName(QStringLiteral("FrmConfiguracao"));
    setWindowTitle(QStringLiteral("Configurações"));
    setWindowIcon(IconePrograma());
    setAttribute(Qt::WA_TranslucentBackground);
    plat::ShapeWithoutCompositor::install(this);
    setFixedSize(250, 465);
    // FormCreate fills controls that MontaControles makes, so MontaControles has to run first.
    MontaControles();
    setStyleSheet(folhaDeEstilo());
    new TBrilhoFoco(this, QColor(0xF6, 0x9E, 0x2D)); // owned by the dialog
    FormCreate();
}

TFrmConfiguracao::~TFrmConfiguracao() = default;

void TFrmConfiguracao::MontaControles() {
    QFont fonte(QStringLiteral("Segoe UI"));
    fonte.setPixelSize(12);
    setFont(fonte);

    RConf = new QFrame(this);
    RConf->setObjectName(QStringLiteral("RConf"));
    // RConf spans y -8 to 465, so it ends exactly at the dialog's bottom, and the upper 8 of the
    // title strip's 28 pixels fall outside the dialog.
    RConf->setGeometry(1, -8, 249, 473);

    rtgTitulo = new QFrame(RConf);
    rtgTitulo->setObjectName(QStringLiteral("rtgTitulo"));
    rtgTitulo->setGeometry(0, 0, 249, 28);

    Label1 = criaLabel(rtgTitulo, "Label1", QStringLiteral("Vortena"), QRect(16, 2, 216, 31));
    QFont titulo(QStringLiteral("Segoe UI Semibold"));
    titulo.setPixelSize(18);
    titulo.setBold(true);
    Label1->setFont(titulo);

    tbcConfiguracao = new QTabWidget(RConf);
    tbcConfiguracao->setObjectName(QStringLiteral("tbcConfiguracao"));
    tbcConfiguracao->setGeometry(4, 31, 240, 402);
    // The pages are made without a parent; addTab reparents them to the tab widget.
    tbiConfig = new QWidget;
    tbiConfig->setObjectName(QStringLiteral("tbiConfig"));
    tbiGeral = new QWidget;
    tbiGeral->setObjectName(QStringLiteral("tbiGeral"));
    tbcConfiguracao->addTab(tbiConfig, QStringLiteral("Configuração"));
    tbcConfiguracao->addTab(tbiGeral, QStringLiteral("Geral"));

    btnSalvarConf = new QPushButton(QStringLiteral("Salvar"), RConf);
    btnSalvarConf->setObjectName(QStringLiteral("btnSalvarConf"));
    btnSalvarConf->setGeometry(39, 438, 80, 22);
    btnSalvarConf->setDefault(true);
    BtnCancelarConf = new QPushButton(QStringLiteral("Cancelar"), RConf);
    BtnCancelarConf->setObjectName(QStringLiteral("BtnCancelarConf"));
    BtnCancelarConf->setGeometry(122, 439, 80, 22);

    MontaAbaConfiguracao();
    MontaAbaGeral();
    // The tab order is set once both tabs are filled, because it links controls across the two
    // pages.
    DefineOrdemTabulacao();

    connect(btnSalvarConf, &QPushButton::clicked, this, &TFrmConfiguracao::btnSalvarConfClick);
    connect(BtnCancelarConf, &QPushButton::clicked, this, &TFrmConfiguracao::BtnCancelarConfClick);
    // Retrying runs the same load as opening the dialog, and returns at once while a load is
    // running or once the lists are there.
    connect(btnTentarListas, &QPushButton::clicked, this, &TFrmConfiguracao::CarregaListas);
    // textChanged reformats the goal while typing, and editingFinished checks it again when the
    // field is left or Enter is pressed.
    connect(EditMeta, &QLineEdit::textChanged, this, &TFrmConfiguracao::EditMetaChangeTracking);
    connect(EditMeta, &QLineEdit::editingFinished, this, &TFrmConfiguracao::EditMetaChange);
    // The filter sees key presses on the two hour fields and focus loss on the end date; see
    // eventFilter.
    edtHoraIniExp->installEventFilter(this);
    edtHoraFimExp->installEventFilter(this);
    edtDataFim->installEventFilter(this);
}

void TFrmConfiguracao::MontaAbaConfiguracao() {
    QWidget* aba = tbiConfig;
    lblFilial = criaLabel(aba, "lblFilial", QStringLiteral("Filial"), {12, 1, 120, 15}, true);
    ppbEmpresas = criaLista(aba, "ppbEmpresas", {12, 14, 216, 21});
    // Beside the label, over the right of the list: shown only when the lists could not be read.
    btnTentarListas = new QPushButton(QStringLiteral("Tentar novamente"), aba);
    btnTentarListas->setObjectName(QStringLiteral("btnTentarListas"));
    btnTentarListas->setGeometry(128, 0, 100, 15);
    // Without auto-default, Enter keeps pressing the dialog's default Salvar button even while the
    // retry button has the focus.
    btnTentarListas->setAutoDefault(false);
    btnTentarListas->setCursor(Qt::PointingHandCursor);
    btnTentarListas->hide();

    // A zero size makes criaLabel fit the label to its text.
    Label3 = criaLabel(aba, "Label3", QStringLiteral("Expediente:"), {12, 41, 0, 0}, true);
    Label4 = criaLabel(aba, "Label4", QStringLiteral("De"), {86, 41, 0, 0});
    edtHoraIniExp = criaEdit(aba, "edtHoraIniExp", QStringLiteral("00:00"), {108, 38, 45, 22});
    edtHoraIniExp->setAlignment(Qt::AlignCenter);
    Label2 = criaLabel(aba, "Label2", QStringLiteral("as"), {160, 42, 16, 15});
    edtHoraFimExp = criaEdit(aba, "edtHoraFimExp", QStringLiteral("23:59"), {183, 38, 45, 22});
    edtHoraFimExp->setAlignment(Qt::AlignCenter);

    Label13 =
        criaLabel(aba, "Label13", QStringLiteral("Meta de vendas (R$)"), {12, 63, 200, 17}, true);
    // The goal starts as zero formatted with the mask, until a stored value replaces it.
    EditMeta = criaEdit(aba, "EditMeta", plat::FormatFloat(MASCARA_META, 0.0), {12, 78, 216, 22});
    EditMeta->setClearButtonEnabled(true);

    Label5 = criaLabel(aba, "Label5", QStringLiteral("Período"), {13, 100, 120, 15}, true);
    edtDataIni = criaEdit(aba, "edtDataIni", QStringLiteral("__/__/____"), {13, 116, 68, 22});
    Label6 = criaLabel(aba, "Label6", QStringLiteral("a"), {87, 124, 25, 15}, true);
    edtDataFim = criaEdit(aba, "edtDataFim", QStringLiteral("__/__/____"), {102, 116, 67, 22});

    Label7 =
        criaLabel(aba, "Label7", QStringLiteral("Filtrar por data de"), {13, 140, 120, 15}, true);
    ppbFiltroData = criaLista(aba, "ppbFiltroData", {13, 156, 217, 21},
                              {QStringLiteral("Emissão"), QStringLiteral("Faturamento")});
    Label8 = criaLabel(aba, "Label8", QStringLiteral("Tipo de venda"), {14, 180, 120, 15}, true);
    ppbTipoVenda = criaLista(aba, "ppbTipoVenda", {13, 196, 217, 21});

    grbTipoPedido = new QGroupBox(QStringLiteral("Tipo de Pedido"), aba);
    grbTipoPedido->setObjectName(QStringLiteral("grbTipoPedido"));
    grbTipoPedido->setGeometry(12, 221, 219, 81);
    grbTipoPedido->setFont(fonteNegrito(grbTipoPedido));
    // The boxes inside keep the regular weight.
    QFont regular = font();
    regular.setBold(false);
    ckb51 = criaCheck(grbTipoPedido, "ckb51", QStringLiteral("51 - Digitação/Emissão de NF"),
                      {7, 13, 176, 19});
    ckb55 = criaCheck(grbTipoPedido, "ckb55", QStringLiteral("55 - PDV"), {7, 28, 120, 19});
    ckb56 = criaCheck(grbTipoPedido, "ckb56", QStringLiteral("56 - ECF"), {7, 43, 120, 19});
    ckb65 = criaCheck(grbTipoPedido, "ckb65", QStringLiteral("65 - O.S."), {7, 58, 120, 19});
    for (QCheckBox* ckb : {ckb51, ckb55, ckb56, ckb65}) {
        ckb->setFont(regular);
    }

    lblFaturados =
        criaLabel(aba, "lblFaturados", QStringLiteral("Pedidos"), {12, 302, 120, 15}, true);
    ppbFaturados = criaLista(
        aba, "ppbFaturados", {12, 315, 215, 21},
        {QStringLiteral("Faturados"), QStringLiteral("Não Faturados"), QStringLiteral("Todos")});
    ppbFaturados->setCurrentIndex(2);
    ckbDevolucoes = criaCheck(aba, "ckbDevolucoes", QStringLiteral("Considerar Devoluções"),
                              {12, 337, 141, 19}, true);
    ckbTrocas =
        criaCheck(aba, "ckbTrocas", QStringLiteral("Considerar Trocas"), {12, 353, 141, 19}, true);
}

void TFrmConfiguracao::MontaAbaGeral() {
    QWidget* aba = tbiGeral;
    lblOpacidade =
        criaLabel(aba, "lblOpacidade", QStringLiteral("Opacidade"), {12, 1, 120, 15}, true);
    // The leading blanks line the percentages up under 100%; the entry's index, not its text, maps
    // to OPACIDADES.
    ppbOpacidade =
        criaLista(aba, "ppbOpacidade", {12, 14, 216, 21},
                  {QStringLiteral("100%"), QStringLiteral("  80%"), QStringLiteral("  60%"),
                   QStringLiteral("  40%"), QStringLiteral("  20%")});
    ckbSempreVisivel =
        criaCheck(aba, "ckbSempreVisivel", QStringLiteral("Sempre Visível"), {12, 43, 120, 19});
    lblModo =
        criaLabel(aba, "lblModo", QStringLiteral("Visualizar no modo..."), {12, 72, 133, 15}, true);
    ppbModo = criaLista(aba, "ppbModo", {12, 88, 216, 21},
                        {QStringLiteral("Velocímetro"), QStringLiteral("Termômetro")});

    lblDiasVenda = criaLabel(aba, "lblDiasVenda", QStringLiteral("Dias de venda"),
                             {12, 118, 216, 15}, true);
    // As a Brazilian calendar shows the week: Sunday first, in two rows.
    const std::pair<int, const char*> dias[] = {{7, "Dom"}, {1, "Seg"}, {2, "Ter"}, {3, "Qua"},
                                                {4, "Qui"}, {5, "Sex"}, {6, "Sáb"}};
    for (int i = 0; i < 7; ++i) {
        const auto& [iso, nome] = dias[i];
        const QString objeto = QStringLiteral("ckbDiasVenda%1").arg(iso);
        // The array is indexed by ISO weekday (1 Monday to 7 Sunday), so the loop never writes
        // slot 0, while the placement follows the loop position i. Example: Sunday at i 0 lands at
        // (12, 134), and Thursday at i 4 starts the second row at (12, 152).
        ckbDiasVenda[size_t(iso)] =
            criaCheck(aba, objeto.toLatin1().constData(), QString::fromUtf8(nome),
                      {12 + (i % 4) * 54, 134 + (i / 4) * 18, 52, 19}, true);
    }
    lblFeriados = criaLabel(aba, "lblFeriados", QStringLiteral("Feriados (uma data por linha)"),
                            {12, 176, 216, 15}, true);
    edtFeriados = new QPlainTextEdit(aba);
    edtFeriados->setObjectName(QStringLiteral("edtFeriados"));
    edtFeriados->setGeometry(12, 192, 216, 84);
    // Tab moves the focus on instead of inserting a tab character, so the holiday box stays in the
    // tab order.
    edtFeriados->setTabChangesFocus(true);
    edtFeriados->setPlaceholderText(QStringLiteral("25/12/2026"));
    ckbAvisoMeta = criaCheck(aba, "ckbAvisoMeta",
                             QStringLiteral("Avisar quando a meta for atingida"),
                             {12, 284, 216, 19}, true);
}

void TFrmConfiguracao::DefineOrdemTabulacao() {
    const QList<QWidget*> ordem = {ppbEmpresas,
                                   edtHoraIniExp,
                                   edtHoraFimExp,
                                   EditMeta,
                                   edtDataIni,
                                   edtDataFim,
                                   ppbFiltroData,
                                   ppbTipoVenda,
                                   ckb51,
                                   ckb55,
                                   ckb56,
                                   ckb65,
                                   ppbFaturados,
                                   ckbDevolucoes,
                                   ckbTrocas,
                                   btnTentarListas,
                                   ppbOpacidade,
                                   ckbSempreVisivel,
                                   ppbModo,
                                   ckbDiasVenda[7],
                                   ckbDiasVenda[1],
                                   ckbDiasVenda[2],
                                   ckbDiasVenda[3],
                                   ckbDiasVenda[4],
                                   ckbDiasVenda[5],
                                   ckbDiasVenda[6],
                                   edtFeriados,
                                   ckbAvisoMeta,
                                   btnSalvarConf,
                                   BtnCancelarConf};
    // Each call links one pair, so the chain runs from the first control in the list to the last;
    // Qt skips controls that are disabled or hidden when tabbing.
    for (qsizetype i = 1; i < ordem.size(); ++i) {
        QWidget::setTabOrder(ordem[i - 1], ordem[i]);
    }
}

void TFrmConfiguracao::FormCreate() {
    edtHoraIniExp->setMaxLength(5);
    edtHoraFimExp->setMaxLength(5);
    // Only an existing file counts as stored choices; without one the controls keep the defaults
    // set while building, and MostraListas selects nothing.
    FSelecionaGravados = QFileInfo(caminhoArquivoConfig()).isFile();
    if (FSelecionaGravados) {
        CarregaConfiguracao();
    }
    // The signals are connected before CarregaListas below can start a load, so a result cannot
    // arrive unheard.
    connect(FCargaListas, &TCargaListas::carregadas, this, &TFrmConfiguracao::MostraListas);
    connect(FCargaListas, &TCargaListas::falhou, this, &TFrmConfiguracao::MostraFalha);
    // Lists read earlier in the run for the same database show at once and are not read again,
    // as they were read only once per run when the dialog read them itself.
    if (const std::optional<TListasConfiguracao> guardadas = FCargaListas->guardadas()) {
        // MostraListas also selects the stored branch and sale type, just as it does after a fresh
        // read.
        MostraListas(*guardadas);
    } else {
        CarregaListas();
    }
}

void TFrmConfiguracao::CarregaListas() {
    // Returning while the lists are loaded or a load is in flight means repeated openings or retry
    // clicks never start a second read; a failed state lets a new read start.
    if (FEstadoListas == EstadoListas::Carregadas || FCargaListas->carregando()) {
        return;
    }
    // The lists show the loading text before the read starts, so whichever result arrives replaces
    // it.
    MostraCarregando();
    FCargaListas->carregar();
}

void TFrmConfiguracao::MostraCarregando() {
    FEstadoListas = EstadoListas::Carregando;
    for (QComboBox* lista : {ppbEmpresas, ppbTipoVenda}) {
        lista->clear();
        lista->addItem(CARREGANDO);
        lista->setCurrentIndex(0);
        lista->setEnabled(false);
        lista->setToolTip(DICA_CARREGANDO);
    }
    btnTentarListas->hide();
}

void TFrmConfiguracao::MostraFalha(const TFalhaAtualizacao& falha) {
    FEstadoListas = EstadoListas::Falharam;
    const QString dica = QStringLiteral("Não foi possível ler as filiais e os tipos de venda do "
                                        "banco de dados.\n%1: %2\nAo salvar, a filial e o tipo "
                                        "de venda gravados ficam como estão.")
                             .arg(textoFalha(falha), falha.motivo);
    // The lists are disabled, and FEstadoListas is not Carregadas, so GravaConfiguracao ignores
    // whatever entry they show.
    for (QComboBox* lista : {ppbEmpresas, ppbTipoVenda}) {
        lista->clear();
        lista->addItem(textoFalha(falha));
        lista->setCurrentIndex(0);
        lista->setEnabled(false);
        lista->setToolTip(dica);
    }
    btnTentarListas->setToolTip(dica);
    btnTentarListas->show();
}

void TFrmConfiguracao::MostraListas(const TListasConfiguracao& listas) {
    // The copy is kept because SelecionaEmpresa looks codes up in it.
    FListas = listas;
    FEstadoListas = EstadoListas::Carregadas;
    btnTentarListas->hide();
    CarregaEmpresas();
    CarregaTipoVenda();
    for (QComboBox* lista : {ppbEmpresas, ppbTipoVenda}) {
        lista->setEnabled(true);
        lista->setToolTip(QString());
    }
    // The stored branch and sale type, selected as the configuration has them now: a save
    // made while the lists were not there kept them.
    if (FSelecionaGravados) {
        if (!FConfiguracao->FEmpresa.isEmpty()) {
            SelecionaEmpresa(FConfiguracao->FEmpresa);
        }
        if (!FConfiguracao->FTipoVenda.isEmpty()) {
            SelecionaTipoVenda(FConfiguracao->FTipoVenda);
        }
    }
}

void TFrmConfiguracao::CarregaEmpresas() {
    ppbEmpresas->clear();
    // The first entry carries no data; GravaConfiguracao saves index 0 as an empty branch.
    ppbEmpresas->addItem(TODAS_FILIAIS);
    for (const TItemLista& filial : FListas.filiais) {
        // Each entry keeps its branch code as item data, and only its text shows.
        ppbEmpresas->addItem(filial.texto, filial.codigo);
    }
    ppbEmpresas->setCurrentIndex(0);
}

void TFrmConfiguracao::CarregaTipoVenda() {
    ppbTipoVenda->clear();
    ppbTipoVenda->addItem(TODOS_TIPOS_VENDA, TIPO_VENDA_TODOS);
    for (const TItemLista& tipo : FListas.tiposVenda) {
        ppbTipoVenda->addItem(tipo.texto, tipo.codigo);
    }
    ppbTipoVenda->setCurrentIndex(0);
}

void TFrmConfiguracao::CarregaConfiguracao() {
    // The branch and sale type: once the lists are there (MostraListas).
    const TConfig& c = *FConfiguracao;
    edtDataIni->setText(c.FDataInicial);
    edtDataFim->setText(c.FDataFinal);
    // The hours apply only when both date fields hold the same text; for a longer period the
    // fields keep their defaults and are disabled.
    const bool umDia = c.FDataInicial == c.FDataFinal;
    if (umDia) {
        edtHoraIniExp->setText(c.FHoraIniExp);
        edtHoraFimExp->setText(c.FHoraFimExp);
    }
    edtHoraIniExp->setEnabled(umDia);
    edtHoraFimExp->setEnabled(umDia);

    EditMeta->setText(c.FMeta);
    ppbFaturados->setCurrentIndex(plat::StrToInt(c.FPedidos));
    ppbFiltroData->setCurrentIndex(plat::StrToInt(c.FFiltroData));
    // Only the exact text 1 checks the box; anything else, including an empty value, leaves it
    // unchecked.
    ckbDevolucoes->setChecked(c.FDevolucoes == QLatin1String("1"));
    ckbTrocas->setChecked(c.FTrocas == QLatin1String("1"));
    const std::pair<QCheckBox*, const char*> tipos[] = {
        {ckb51, "51"}, {ckb55, "55"}, {ckb56, "56"}, {ckb65, "65"}};
    for (const auto& [caixa, codigo] : tipos) {
        // A plain substring test on the stored text: for example, |51|55| checks 51 and 55. The
        // boxes start unchecked, so only the codes found end up checked.
        if (c.FTiposPedido.contains(QLatin1String(codigo))) {
            caixa->setChecked(true);
        }
    }
    ckbSempreVisivel->setChecked(plat::StrToInt(c.FSempreVisivel) == 1);
    const int opacidade = plat::StrToInt(c.FTransparencia);
    // A stored value that is not 100, 80, 60, 40 or 20 leaves the list at its first entry, 100%.
    const auto entrada = std::find(OPACIDADES.begin(), OPACIDADES.end(), opacidade);
    if (entrada != OPACIDADES.end()) {
        ppbOpacidade->setCurrentIndex(static_cast<int>(entrada - OPACIDADES.begin()));
    }
    // Only T selects Termômetro; any other stored value shows Velocímetro.
    ppbModo->setCurrentIndex(c.FModo == QLatin1String("T") ? 1 : 0);

    // The selling days as the file has them; what does not convert shows as it is, to be
    // put right before a save.
    const QStringList semana = c.FDiasVenda.split(u'|', Qt::SkipEmptyParts);
    for (int iso = 1; iso <= 7; ++iso) {
        // An empty or absent list checks all seven days; for example, 1|2|3|4|5 checks Monday to
        // Friday only.
        ckbDiasVenda[size_t(iso)]->setChecked(semana.isEmpty() ||
                                              semana.contains(QString::number(iso)));
    }
    // Stored holidays may be separated by semicolons, blanks or line breaks; each one becomes its
    // own line in the box.
    static const QRegularExpression separador(QStringLiteral("[;\\s]+"));
    edtFeriados->setPlainText(
        c.FFeriados.split(separador, Qt::SkipEmptyParts).join(QLatin1Char('\n')));
    // Anything but 0, including an empty value, checks the warning, so it is on by default.
    ckbAvisoMeta->setChecked(c.FAvisoMeta != QLatin1String("0"));
}

void TFrmConfiguracao::SelecionaEmpresa(const QString& codigo) {
    // posicaoFilial gives the branch's index in FListas.filiais, or a negative value when the code
    // is absent; the list entry is then found by its shown text.
    const qsizetype posicao = FListas.posicaoFilial(codigo);
    if (posicao < 0) {
        return;
    }
    ppbEmpresas->setCurrentIndex(
        ppbEmpresas->findText(FListas.filiais[posicao].texto, Qt::MatchExactly));
}

void TFrmConfiguracao::SelecionaTipoVenda(const QString& codigo) {
    // A code that is not listed (any more) leaves the selection as it is.
    const int indice = ppbTipoVenda->findData(StrZero(codigo, 4));
    // The code is zero-filled to four characters before the search, so 7 finds the entry whose
    // data is 0007.
    if (indice >= 0) {
        ppbTipoVenda->setCurrentIndex(indice);
    }
}

void TFrmConfiguracao::EditMetaChange() {
    EditMetaChangeTracking();
}

void TFrmConfiguracao::EditMetaChangeTracking() {
    // Guards against re-entry, since the setText call below emits textChanged again and the
    // message box can end editing, which emits editingFinished.
    if (FAvisandoMeta) {
        return;
    }
    const QString texto = EditMeta->text();
    // A field emptied, for example with the clear button, stays empty and is not reported as
    // invalid.
    if (texto.isEmpty()) {
        return;
    }
    double valor = 0;
    if (plat::TryStrToFloat(texto, valor)) {
        // A text already in the mask's form is left alone; that comparison stops each reformat
        // from triggering another.
        const QString formatado = plat::FormatFloat(MASCARA_META, valor);
        if (formatado != texto) {
            // The caret stays where it was, so digits typed before the decimals extend the
            // whole part.
            const int cursor = EditMeta->cursorPosition();
            EditMeta->setText(formatado);
            EditMeta->setCursorPosition(cursor);
        }
        return;
    }
    // A text that does not parse is reported, reset to zero, and the field takes the focus back.
    FAvisandoMeta = true;
    plat::ShowMessage(MSG_VALOR_INVALIDO, this);
    EditMeta->setText(plat::FormatFloat(MASCARA_META, 0.0));
    FAvisandoMeta = false;
    EditMeta->setFocus();
}

bool TFrmConfiguracao::edtHoraIniExpKeyDown(QLineEdit* edit, const QKeyEvent& evento) {
    if (evento.key() == Qt::Key_Return || evento.key() == Qt::Key_Enter) {
        QString texto = edit->text();
        if (!plat::Trim(texto).isEmpty()) {
            // A colon at position 0 or 1 means a one-digit hour: 9:30 becomes 09:30, and :30
            // becomes 0:30.
            const qsizetype doisPontos = texto.indexOf(u':');
            if (doisPontos == 0 || doisPontos == 1) {
                texto.prepend(u'0');
            }
        }
        // A text without a colon is taken as whole hours: 8 becomes 8:00.
        if (!plat::Trim(texto).isEmpty() && !texto.contains(u':')) {
            texto += QStringLiteral(":00");
        }
        if (texto != edit->text()) {
            edit->setText(texto);
        }
        // Enter completes the hour; it does not save the dialog.
        return true;
    }
    const QString caractere = evento.text();
    if (caractere.isEmpty()) {
        return false;
    }
    // Only the first character of the key's text is judged.
    const QChar ch = caractere.front();
    // Backspace, Tab, Escape, Delete and the like carry control characters: they work as usual.
    if (ch.unicode() < 32 || ch.unicode() == 127) {
        return false;
    }
    const bool aceito = (ch >= u'0' && ch <= u'9') || ch == u':';
    // Returning true swallows the key, so only digits and the colon reach the field; the
    // five-character limit comes from FormCreate.
    return !aceito;
}

void TFrmConfiguracao::FocaPrimeiroControle() {
    // The first tab is made current first, so its controls count as visible in the walk below.
    tbcConfiguracao->setCurrentIndex(0);
    QWidget* controle = ppbEmpresas;
    // The lists may be loading (disabled) or unreadable: the next control that takes input.
    while (controle && controle != btnSalvarConf &&
           (!controle->isEnabled() || !controle->isVisibleTo(this))) {
        controle = controle->nextInFocusChain();
    }
    // The walk stops at btnSalvarConf, so when every control before it is disabled or hidden,
    // Salvar gets the focus.
    if (controle) {
        controle->setFocus(Qt::TabFocusReason);
    }
}

void TFrmConfiguracao::edtDataFimExit() {
    // Runs when the end date loses focus; a period longer than one day resets the hours to the
    // whole day.
    const bool umDia = edtDataIni->text() == edtDataFim->text();
    edtHoraIniExp->setEnabled(umDia);
    edtHoraFimExp->setEnabled(umDia);
    if (!umDia) {
        edtHoraIniExp->setText(QStringLiteral("00:00"));
        edtHoraFimExp->setText(QStringLiteral("23:59"));
    }
}

bool TFrmConfiguracao::eventFilter(QObject* objeto, QEvent* evento) {
    if ((objeto == edtHoraIniExp || objeto == edtHoraFimExp) &&
        evento->type() == QEvent::KeyPress) {
        // When the handler returns true the key stops here; otherwise the edit handles it as
        // usual.
        return edtHoraIniExpKeyDown(static_cast<QLineEdit*>(objeto),
                                    *static_cast<QKeyEvent*>(evento));
    }
    // Focus loss is only watched here; the event still goes on to the edit.
    if (objeto == edtDataFim && evento->type() == QEvent::FocusOut) {
        edtDataFimExit();
    }
    return QDialog::eventFilter(objeto, evento);
}

bool TFrmConfiguracao::ConfereHora(QLineEdit* edit) {
    try {
        (void)plat::StrToTime(plat::Trim(edit->text()));
        return true;
    } catch (const plat::EConvertError&) {
        // On a bad time the message shows and the field takes the focus back, and
        // btnSalvarConfClick stops at this first false.
        plat::ShowMessage(MSG_HORA_INVALIDA, this);
        edit->setFocus();
        return false;
    }
}

bool TFrmConfiguracao::ConfereData(QLineEdit* edit, const QString& mensagem) {
    try {
        (void)plat::StrToDate(plat::Trim(edit->text()));
        return true;
    } catch (const plat::EConvertError&) {
        plat::ShowMessage(mensagem, this);
        edit->setFocus();
        return false;
    }
}

QString TFrmConfiguracao::TiposPedido() const {
    QString tipos;
    const std::pair<const QCheckBox*, const char*> caixas[] = {
        {ckb51, "51"}, {ckb55, "55"}, {ckb56, "56"}, {ckb65, "65"}};
    for (const auto& [caixa, codigo] : caixas) {
        if (caixa->isChecked()) {
            // Example: with 51 and 56 checked the result is |51|56|, and with none checked it is
            // an empty text.
            tipos += QLatin1String(codigo) + u'|';
        }
    }
    if (!tipos.isEmpty()) {
        tipos.prepend(u'|');
    }
    return tipos;
}

bool TFrmConfiguracao::ConfereDiasVenda(QSet<QDate>& feriados) {
    const auto mostra = [this](const QString& mensagem, QWidget* controle) {
        tbcConfiguracao->setCurrentWidget(tbiGeral);
        plat::ShowMessage(mensagem, this);
        controle->setFocus();
        return false;
    };
    // begin() + 1 skips slot 0, which holds no box.
    if (std::none_of(ckbDiasVenda.begin() + 1, ckbDiasVenda.end(),
                     [](const QCheckBox* caixa) { return caixa->isChecked(); })) {
        return mostra(QStringLiteral("Marque ao menos um dia de venda."), ckbDiasVenda[7]);
    }
    feriados.clear();
    // Every non-blank line has to parse as a date; the first bad one stops the check and names its
    // text in the message. Repeated dates collapse into one in the set.
    for (const QString& linha : edtFeriados->toPlainText().split(u'\n')) {
        const QString texto = plat::Trim(linha);
        if (texto.isEmpty()) {
            continue;
        }
        try {
            feriados.insert(plat::StrToDate(texto));
        } catch (const plat::EConvertError&) {
            return mostra(QStringLiteral("Feriado inválido: %1").arg(texto), edtFeriados);
        }
    }
    return true;
}

void TFrmConfiguracao::GravaConfiguracao(TConfig& c, const QSet<QDate>& feriados) const {
    const auto marcado = [](const QCheckBox* caixa) {
        return caixa->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    };
    c.FDataInicial = edtDataIni->text();
    c.FDataFinal = edtDataFim->text();
    // FPeriodo records which case applied: 0 for a single day with its own hours, 1 for a longer
    // period covering whole days.
    if (edtDataIni->text() == edtDataFim->text()) {
        c.FHoraIniExp = edtHoraIniExp->text();
        c.FHoraFimExp = edtHoraFimExp->text();
        c.FPeriodo = QStringLiteral("0");
    } else {
        c.FHoraIniExp = QStringLiteral("00:00");
        c.FHoraFimExp = QStringLiteral("23:59");
        c.FPeriodo = QStringLiteral("1");
    }
    // Lists that are not there (still loading, or unreadable) leave the stored branch and
    // sale type exactly as they are.
    const bool listas = FEstadoListas == EstadoListas::Carregadas;
    if (listas) {
        // Index 0 is the all-branches entry, saved as empty; any other entry saves its code.
        c.FEmpresa =
            ppbEmpresas->currentIndex() > 0 ? ppbEmpresas->currentData().toString() : QString();
    }
    c.FMeta = EditMeta->text();
    c.FDevolucoes = marcado(ckbDevolucoes);
    c.FTrocas = marcado(ckbTrocas);
    // Saved as list indices, the same numbers CarregaConfiguracao reads back.
    c.FPedidos = QString::number(ppbFaturados->currentIndex());
    c.FFiltroData = QString::number(ppbFiltroData->currentIndex());
    if (listas) {
        c.FTipoVenda = ppbTipoVenda->currentIndex() > 0
                           ? ppbTipoVenda->currentData().toString()
                           : TIPO_VENDA_TODOS;
    }
    c.FTiposPedido = TiposPedido();
    c.FSempreVisivel = marcado(ckbSempreVisivel);
    const int opacidade = ppbOpacidade->currentIndex();
    // A list with no selection (index -1) keeps the stored value.
    if (opacidade >= 0 && opacidade < static_cast<int>(OPACIDADES.size())) {
        c.FTransparencia = QString::number(OPACIDADES[static_cast<std::size_t>(opacidade)]);
    }
    // With neither entry selected, the stored mode stays as it is.
    if (ppbModo->currentIndex() == 0) {
        c.FModo = QStringLiteral("G");
    } else if (ppbModo->currentIndex() == 1) {
        c.FModo = QStringLiteral("T");
    }
    // Every weekday and no holiday is the default: written as empty, which the file leaves
    // out until a choice was once made.
    TDiasVenda dias;
    for (int iso = 1; iso <= 7; ++iso) {
        dias.setDiaDaSemana(iso, ckbDiasVenda[size_t(iso)]->isChecked());
    }
    dias.setFeriados(feriados);
    c.FDiasVenda = dias.textoSemana();
    c.FFeriados = dias.textoFeriados();
    // Unchecked writes 0. Checked turns a stored value into 1, while an empty value stays empty,
    // which CarregaConfiguracao also reads as checked.
    if (!ckbAvisoMeta->isChecked()) {
        c.FAvisoMeta = QStringLiteral("0");
    } else if (!c.FAvisoMeta.isEmpty()) {
        c.FAvisoMeta = QStringLiteral("1");
    }
}

void TFrmConfiguracao::btnSalvarConfClick() {
    // The checks run in field order and stop at the first failure, whose field then has the focus;
    // nothing is written unless all of them pass.
    if (!ConfereHora(edtHoraIniExp) || !ConfereHora(edtHoraFimExp) ||
        !ConfereData(edtDataIni, MSG_DATA_INICIAL_INVALIDA) ||
        !ConfereData(edtDataFim, MSG_DATA_FINAL_INVALIDA)) {
        return;
    }
    QSet<QDate> feriados;
    if (!ConfereDiasVenda(feriados)) {
        return;
    }
    TGadgetSimples* gadget = ggtNuvoro;
    if (gadget && gadget->FConfig) {
        GravaConfiguracao(*gadget->FConfig, feriados);
        // The file is written first, and then the gadget restarts with the edited configuration
        // object.
        gadget->FConfig->SalvarIni();
        // The restart's refresh opens the database on the gadget's worker thread, so a
        // database that does not answer never freezes the dialog or the gadget.
        gadget->IniciarGadget(gadget);
    }
    accept();
}

void TFrmConfiguracao::BtnCancelarConfClick() {
    reject();
}

TFrmConfiguracao* obterFrmConfiguracao() {
    auto& dialogo = instancia();
    if (!dialogo.get()) {
        // The first opening needs Inic for the configuration and the connection; later openings
        // reuse the dialog and never read Inic again.
        Q_ASSERT(Inic);
        dialogo.guardar(
            std::make_unique<TFrmConfiguracao>(Inic->getConfiguracao(), Inic->getConexao()));
    }
    return dialogo.get();
}

void liberarFrmConfiguracao() {
    instancia().liberar();
}

void abrirConfiguracao(TGadgetSimples* gadget) {
    TFrmConfiguracao* dialogo = obterFrmConfiguracao();
    dialogo->AdicionaGadget(gadget);
    // Lists that could not be read are tried again at each opening.
    dialogo->CarregaListas();
    // The focus is chosen after the reload has set the lists' state, since a list that is loading
    // or has failed is disabled and gets skipped.
    dialogo->FocaPrimeiroControle();
    gadget->VerificaPosForm(dialogo, gadget->rtgPrincipal);
    gadget->VerificaMargens(dialogo);
    mostraAcimaDoGadget(dialogo, gadget);
    dialogo->exec();
}
