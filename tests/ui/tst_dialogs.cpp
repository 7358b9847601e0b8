// The settings dialog on a fixture ERP database, driven with keys and clicks: its controls as
// built, the settings it loads, the target and business-hour edits, the checks of "Salvar",
// what "Salvar" writes and starts, "Cancelar", and the dialog that the gadget reuses. Then its
// lists against a server that takes the connection and never answers, one that is down, and
// one that answers too late: the dialog opens and works at once all the same.

#include "GadgetTeste.h"

#include "app/UNuvoro.h"
#include "dialogs/UConfGadGet.h"
#include "gadgets/TConexao.h"
#include "gadgets/TConfig.h"
#include "platform/IniFile.h"
#include "platform/SysUtils.h"
#include "support/ErpFixture.h"
#include "support/ModalBoxes.h"
#include "support/SilentServer.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QPlainTextEdit>
#include <QElapsedTimer>
#include <QtTest>
#include <optional>

namespace {

// A gadget that records each start and the settings it was started with.
class GadgetGravador : public TGadgetSimples {
public:
    // Sized and fitted to the frame like a real gadget. Unlike GadgetTeste it associates no common
    // events; the tests call its overrides directly.
    explicit GadgetGravador(TForm* form) : TGadgetSimples(form) {
        rtgPrincipal->setSize(281, 241);
        AjustaGadget(rtgPrincipal, false);
    }
    // The settings button opens the shared configuration dialog for this gadget;
    // gadgetReusesOneDialog drives this path.
    void RConfClick(TComponent*) override { abrirConfiguracao(this); }
    void RAboutClick(TComponent*) override {}
    // Records the start instead of running it: the count, the sender, and a copy of the settings
    // at that moment. Later edits to the config therefore do not change what a test compares.
    void IniciarGadget(TComponent* sender) override {
        ++inicios;
        remetente = sender;
        configIniciada = *FConfig;
    }

    int inicios = 0;
    TComponent* remetente = nullptr;
    std::optional<TConfig> configIniciada;
};

// Stores every warning and message text instead of showing it, and encerrar does nothing, so a
// start-up problem becomes a list the test can print.
class AvisosMudos : public TAvisosInicio {
public:
    void aviso(const QString& texto) override { textos << texto; }
    void mensagem(const QString& texto) override { textos << texto; }
    void encerrar() override {}
    QStringList textos;
};

// The gadget's section with every setting; a test replaces the few its case is about.
QMap<QString, QString> secaoPadrao() {
    return {{"SempreVisivel", "0"},
            {"Transparencia", "100"},
            {"Empresa", ""},
            {"AtualizaDados", "1"},
            {"PosX", "10"},
            {"PosY", "20"},
            {"Meta", "0"},
            {"HoraIniExp", "08:00"},
            {"HoraFimExp", "18:00"},
            {"Devolucoes", "1"},
            {"Trocas", "1"},
            {"Pedidos", "2"},
            {"TiposPedido", ""},
            {"Modo", "G"},
            {"FiltroData", "0"},
            {"TipoVenda", "0000"},
            {"DataInicial", "01/05/2024"},
            {"DataFinal", "31/05/2024"},
            {"Periodo", "1"}};
}

// The centre in the widget's own coordinates, where clica presses.
QPoint centro(const QWidget* w) {
    return w->rect().center();
}

} // namespace

// A single fixture database and connection are made in initTestCase and shared by every test.
// init() gives each test a fresh environment, form, gadget and box answerer, and abre() or
// abreCom() builds the dialog.
class TstDialogs : public QObject {
    Q_OBJECT

    vtest::TempDbDir dir;
    // Members are destroyed in the reverse order of declaration, so dir and the database files in
    // it outlive the fixture that attaches to them.
    std::unique_ptr<vtest::ErpFixture> erp;
    std::unique_ptr<TestEnv> env;
    std::unique_ptr<TConexao> conexao;
    std::unique_ptr<TConfig> config;
    std::unique_ptr<TForm> form;
    std::unique_ptr<GadgetGravador> gadget;
    std::unique_ptr<TFrmConfiguracao> dlg;
    std::unique_ptr<ModalBoxAnswerer> caixas;

    // Writes a whole configuration file. A [Configuracoes] section comes first, with a local (L)
    // connection to the fixture database. Then comes the gadget's section: secaoPadrao() with the
    // given keys replaced or added. Lines end in CRLF, and a QMap iterates in key order, so the
    // keys are written sorted.
    void escreveConfig(const QMap<QString, QString>& mudancas = {}) {
        QMap<QString, QString> secao = secaoPadrao();
        for (auto it = mudancas.begin(); it != mudancas.end(); ++it) {
            secao[it.key()] = it.value();
        }
        QByteArray texto =
            "[Configuracoes]\r\nLocRem=L\r\nCaminhoBanco=" + erp->databaseName().toUtf8() +
            "\r\nUsuario=SYSDBA\r\nSenha=" + vtest::localPassword().toUtf8() +
            "\r\n[GadGetVendas]\r\n";
        for (auto it = secao.begin(); it != secao.end(); ++it) {
            texto += it.key().toUtf8() + '=' + it.value().toUtf8() + "\r\n";
        }
        env->writeConfig(texto);
    }

    // A separate TConfig read back from the file, apart from the one the dialog edits, so a check
    // sees what was written rather than what is in memory.
    TConfig lidaDoArquivo() const {
        TConfig c(QStringLiteral("GadGetVendas"));
        c.CarregarIni();
        return c;
    }

    // The dialog as the gadget opens it, on the settings in the file (or with no file).
    void abre(std::optional<QMap<QString, QString>> mudancas = QMap<QString, QString>{}) {
        // nullopt writes no file and loads nothing, so the dialog opens on its design state; an
        // empty map writes the defaults of secaoPadrao() and loads them.
        if (mudancas) {
            escreveConfig(*mudancas);
        }
        // A fresh TConfig for each opening. The gadget and the dialog both point into it, so it
        // must outlive dlg, and cleanup resets dlg before config.
        config = std::make_unique<TConfig>(QStringLiteral("GadGetVendas"));
        if (mudancas) {
            config->CarregarIni();
        }
        gadget->setConfig(config.get());
        dlg = std::make_unique<TFrmConfiguracao>(config.get(), conexao.get());
        dlg->AdicionaGadget(gadget.get());
        dlg->show();
        dlg->activateWindow();
        // Key clicks go to the focused widget of the active window, so the dialog must be active
        // before digita or keyClick is used.
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
        // The lists come from a worker thread (or at once, read earlier in the run).
        QTRY_VERIFY(listasProntas());
    }

    bool listasProntas() const {
        return dlg->estadoListas() == TFrmConfiguracao::EstadoListas::Carregadas;
    }

    // Types as a user would: the text is selected, Backspace clears it, and each character then
    // goes through the edit's own key handling, masks and validators. setText would skip all of
    // these.
    void digita(QLineEdit* edit, const QString& texto) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, texto);
    }

    void clica(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, centro(w)); }

    // A connection to a remote database on the port given, as the gadget's settings make it.
    static void apontaPara(TConexao& c, const QString& servidor) {
        // No test here reaches a login on these servers: SilentServer never answers, and a closed
        // port refuses the connection.
        c.setConfiguracao(QStringLiteral("R"), QStringLiteral("0"), servidor,
                          QStringLiteral("/srv/erp.fdb"), QStringLiteral("SYSDBA"),
                          QStringLiteral("x"));
    }

    // The dialog made and shown on a connection of the test's own, as the gadget opens it; the
    // time that took, in ms.
    qint64 abreCom(TConexao& com) {
        // Unlike abre(), it reads whatever file exists and waits neither for the window to
        // activate nor for the lists. It times only construction and show, so the result tells
        // whether building the dialog blocks on the connection.
        config = std::make_unique<TConfig>(QStringLiteral("GadGetVendas"));
        config->CarregarIni();
        gadget->setConfig(config.get());
        QElapsedTimer relogio;
        relogio.start();
        dlg = std::make_unique<TFrmConfiguracao>(config.get(), &com);
        dlg->AdicionaGadget(gadget.get());
        dlg->show();
        return relogio.elapsed();
    }

    // The lists' entries, while they load or could not be read: one, disabled.
    void listasDizem(const QString& texto) {
        // The placeholder state of both lists: a single entry carrying the state text, disabled so
        // that it can be neither chosen nor saved.
        for (const QComboBox* lista : {dlg->ppbEmpresas, dlg->ppbTipoVenda}) {
            QCOMPARE(lista->count(), 1);
            QCOMPARE(lista->currentText(), texto);
            QVERIFY(!lista->isEnabled());
        }
    }

private Q_SLOTS:
    void initTestCase() {
        // The clock is fixed at 10 May 2024, 10:00, and the locale at pt_BR for the whole run, so
        // dates fall in the May 2024 of the default section and amounts show a decimal comma
        // (1500,00).
        plat::setFormatSettings(plat::TFormatSettings::forLocale(QStringLiteral("pt_BR")));
        plat::setFixedNow(QDateTime(QDate(2024, 5, 10), QTime(10, 0)));
        QVERIFY(dir.isValid());
        // The branches and sale types are inserted once, and every test reads them through the
        // single connection opened below.
        erp = std::make_unique<vtest::ErpFixture>(dir.freshPath());
        erp->addFilial(QStringLiteral("01"), QStringLiteral("Loja Centro"));
        // Branch 04 is inactive (N): the list leaves it out, and a stored 04 shows as all branches
        // (see branch).
        erp->addFilial(QStringLiteral("04"), QStringLiteral("Loja Fechada"), QStringLiteral("N"));
        erp->addFilial(QStringLiteral("02"), QStringLiteral("Loja Norte"));
        erp->addFilial(QStringLiteral("003"), QStringLiteral("Depósito"));
        // Entered out of order: the list shows them by code.
        erp->addTipoVenda(QStringLiteral("005"), QStringLiteral("Atacado"));
        erp->addTipoVenda(QStringLiteral("001"), QStringLiteral("Varejo"));
        erp->addTipoVenda(QStringLiteral("002"), QStringLiteral("Consignado"));
        conexao = std::make_unique<TConexao>();
        conexao->setConfiguracao(QStringLiteral("L"), QString(), QString(), erp->databaseName(),
                                 QStringLiteral("SYSDBA"), vtest::localPassword());
        // The dialogs of abre() load their lists through this connection, so it must be open
        // before any test runs.
        QVERIFY(conexao->conectarBanco());
    }

    void init() {
        env = std::make_unique<TestEnv>();
        form = std::make_unique<TForm>();
        preparaForm(*form);
        gadget = std::make_unique<GadgetGravador>(form.get());
        gadget->setConexao(conexao.get());
        // The answerer polls from the moment it exists, so any box a later step opens is answered
        // and recorded for the checks.
        caixas = std::make_unique<ModalBoxAnswerer>();
    }

    // dlg goes before liberarFrmConfiguracao and the gadget, and config goes after both, since
    // both hold pointers into it. Inic is cleared because gadgetReusesOneDialog points it at a
    // local object, and a failed check returns before that test clears it.
    void cleanup() {
        dlg.reset();
        liberarFrmConfiguracao();
        gadget.reset();
        form.reset();
        config.reset();
        caixas.reset();
        env.reset();
        Inic = nullptr;
    }

    // The connection closes before the fixture detaches from the database it uses.
    void cleanupTestCase() {
        conexao.reset();
        erp.reset();
    }

    void builtAsDesigned_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QRect>("lugar");
        QTest::addColumn<QString>("texto");

        // Geometry is given in the parent's coordinates. Controls on a tab page are placed
        // relative to that page, which is why lblFilial and lblOpacidade both sit at (12, 1).
        QTest::newRow("RConf") << "RConf" << QRect(1, -8, 249, 473) << "";
        QTest::newRow("rtgTitulo") << "rtgTitulo" << QRect(0, 0, 249, 28) << "";
        QTest::newRow("Label1") << "Label1" << QRect(16, 2, 216, 31) << "Vortena";
        QTest::newRow("tbcConfiguracao") << "tbcConfiguracao" << QRect(4, 31, 240, 402) << "";
        QTest::newRow("btnSalvarConf") << "btnSalvarConf" << QRect(39, 438, 80, 22) << "Salvar";
        QTest::newRow("BtnCancelarConf")
            << "BtnCancelarConf" << QRect(122, 439, 80, 22) << "Cancelar";
        QTest::newRow("lblFilial") << "lblFilial" << QRect(12, 1, 120, 15) << "Filial";
        QTest::newRow("ppbEmpresas")
            << "ppbEmpresas" << QRect(12, 14, 216, 21) << "Todas as Filiais";
        QTest::newRow("edtHoraIniExp") << "edtHoraIniExp" << QRect(108, 38, 45, 22) << "00:00";
        QTest::newRow("Label2") << "Label2" << QRect(160, 42, 16, 15) << "as";
        QTest::newRow("edtHoraFimExp") << "edtHoraFimExp" << QRect(183, 38, 45, 22) << "23:59";
        QTest::newRow("Label13") << "Label13" << QRect(12, 63, 200, 17) << "Meta de vendas (R$)";
        QTest::newRow("EditMeta") << "EditMeta" << QRect(12, 78, 216, 22) << "0,00";
        QTest::newRow("Label5") << "Label5" << QRect(13, 100, 120, 15) << "Período";
        QTest::newRow("edtDataIni") << "edtDataIni" << QRect(13, 116, 68, 22) << "__/__/____";
        QTest::newRow("Label6") << "Label6" << QRect(87, 124, 25, 15) << "a";
        QTest::newRow("edtDataFim") << "edtDataFim" << QRect(102, 116, 67, 22) << "__/__/____";
        QTest::newRow("Label7") << "Label7" << QRect(13, 140, 120, 15) << "Filtrar por data de";
        QTest::newRow("ppbFiltroData") << "ppbFiltroData" << QRect(13, 156, 217, 21) << "Emissão";
        QTest::newRow("Label8") << "Label8" << QRect(14, 180, 120, 15) << "Tipo de venda";
        QTest::newRow("ppbTipoVenda")
            << "ppbTipoVenda" << QRect(13, 196, 217, 21) << "Todos tipos de venda";
        QTest::newRow("grbTipoPedido")
            << "grbTipoPedido" << QRect(12, 221, 219, 81) << "Tipo de Pedido";
        QTest::newRow("ckb51") << "ckb51" << QRect(7, 13, 176, 19)
                               << "51 - Digitação/Emissão de NF";
        QTest::newRow("ckb55") << "ckb55" << QRect(7, 28, 120, 19) << "55 - PDV";
        QTest::newRow("ckb56") << "ckb56" << QRect(7, 43, 120, 19) << "56 - ECF";
        QTest::newRow("ckb65") << "ckb65" << QRect(7, 58, 120, 19) << "65 - O.S.";
        QTest::newRow("lblFaturados") << "lblFaturados" << QRect(12, 302, 120, 15) << "Pedidos";
        QTest::newRow("ppbFaturados") << "ppbFaturados" << QRect(12, 315, 215, 21) << "Todos";
        QTest::newRow("ckbDevolucoes")
            << "ckbDevolucoes" << QRect(12, 337, 141, 19) << "Considerar Devoluções";
        QTest::newRow("ckbTrocas") << "ckbTrocas" << QRect(12, 353, 141, 19) << "Considerar Trocas";
        QTest::newRow("lblOpacidade") << "lblOpacidade" << QRect(12, 1, 120, 15) << "Opacidade";
        QTest::newRow("ppbOpacidade") << "ppbOpacidade" << QRect(12, 14, 216, 21) << "100%";
        QTest::newRow("ckbSempreVisivel")
            << "ckbSempreVisivel" << QRect(12, 43, 120, 19) << "Sempre Visível";
        QTest::newRow("lblModo") << "lblModo" << QRect(12, 72, 133, 15) << "Visualizar no modo...";
        QTest::newRow("ppbModo") << "ppbModo" << QRect(12, 88, 216, 21) << "Velocímetro";
    }

    // Without a configuration file every control keeps its design state.
    void builtAsDesigned() {
        QFETCH(QString, nome);
        QFETCH(QRect, lugar);
        QFETCH(QString, texto);
        // No file, so every control keeps its design state: the hours read 00:00 and 23:59, and
        // the empty dates show their mask.
        abre(std::nullopt);
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Configurações"));
        QCOMPARE(dlg->size(), QSize(250, 465));
        QVERIFY(dlg->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(dlg->testAttribute(Qt::WA_TranslucentBackground));

        auto* w = dlg->findChild<QWidget*>(nome);
        QVERIFY(w);
        QCOMPARE(w->geometry(), lugar);
        // Picks the shown text by widget kind. A kind that is not listed, such as the tab widget
        // or RConf, leaves it empty, which matches rows whose text is empty.
        QString mostrado;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            mostrado = l->text();
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            mostrado = e->text();
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            mostrado = b->text();
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            mostrado = c->currentText();
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            mostrado = g->title();
        }
        QCOMPARE(mostrado, texto);
    }

    void designStateOfTheLists() {
        abre(std::nullopt);
        QCOMPARE(dlg->tbcConfiguracao->currentIndex(), 0);
        QCOMPARE(dlg->tbcConfiguracao->tabText(0), QStringLiteral("Configuração"));
        QCOMPARE(dlg->tbcConfiguracao->tabText(1), QStringLiteral("Geral"));
        QCOMPARE(dlg->Label3->text(), QStringLiteral("Expediente:"));
        QCOMPARE(dlg->Label3->pos(), QPoint(12, 41));
        QCOMPARE(dlg->Label4->text(), QStringLiteral("De"));
        QCOMPARE(dlg->Label4->pos(), QPoint(86, 41));
        QCOMPARE(dlg->edtHoraIniExp->maxLength(), 5);
        QCOMPARE(dlg->edtHoraFimExp->maxLength(), 5);
        QVERIFY(dlg->edtHoraIniExp->isEnabled());
        QVERIFY(dlg->EditMeta->isClearButtonEnabled());
        QVERIFY(!dlg->ckb51->isChecked() && !dlg->ckb65->isChecked());
        QVERIFY(dlg->ckbDevolucoes->isChecked() && dlg->ckbTrocas->isChecked());
        QVERIFY(!dlg->ckbSempreVisivel->isChecked());

        const auto itens = [](const QComboBox* c) {
            QStringList out;
            for (int i = 0; i < c->count(); ++i) {
                out << c->itemText(i);
            }
            return out;
        };
        // Inactive branches are left out; codes keep their length; accents arrive intact.
        QCOMPARE(itens(dlg->ppbEmpresas), (QStringList{"Todas as Filiais", "01 - Loja Centro",
                                                       "02 - Loja Norte", "003 - Depósito"}));
        QCOMPARE(dlg->ppbEmpresas->currentIndex(), 0);
        QCOMPARE(itens(dlg->ppbTipoVenda), (QStringList{"Todos tipos de venda", "001 - Varejo",
                                                        "002 - Consignado", "005 - Atacado"}));
        QCOMPARE(itens(dlg->ppbFaturados), (QStringList{"Faturados", "Não Faturados", "Todos"}));
        // Opacities below 100 carry two leading spaces, so a match must use the text exactly as
        // listed.
        QCOMPARE(itens(dlg->ppbOpacidade),
                 (QStringList{"100%", "  80%", "  60%", "  40%", "  20%"}));
        QCOMPARE(itens(dlg->ppbModo), (QStringList{"Velocímetro", "Termômetro"}));
        QVERIFY(dlg->ppbEmpresas->isEnabled() && dlg->ppbTipoVenda->isEnabled());
        // The retry button shows only after a failed load (see listsThatCannotBeRead).
        QVERIFY(!dlg->btnTentarListas->isVisible());
    }

    void loadsTheSettings() {
        // Each file value maps to a control. Pedidos 1 is "Não Faturados", FiltroData 1 is
        // "Faturamento", TipoVenda 0005 selects code 005, and |51|65| checks those two boxes.
        // Transparencia 60 selects the 60% entry and Modo T "Termômetro". Start and end on the
        // same day keep the hour edits on.
        abre(QMap<QString, QString>{{"Empresa", "02"},
                                    {"DataInicial", "03/05/2024"},
                                    {"DataFinal", "03/05/2024"},
                                    {"HoraIniExp", "09:00"},
                                    {"HoraFimExp", "17:30"},
                                    {"Meta", "1500"},
                                    {"Pedidos", "1"},
                                    {"FiltroData", "1"},
                                    {"TipoVenda", "0005"},
                                    {"Devolucoes", "0"},
                                    {"Trocas", "0"},
                                    {"TiposPedido", "|51|65|"},
                                    {"SempreVisivel", "1"},
                                    {"Transparencia", "60"},
                                    {"Modo", "T"}});
        QCOMPARE(dlg->ppbEmpresas->currentText(), QStringLiteral("02 - Loja Norte"));
        QCOMPARE(dlg->edtDataIni->text(), QStringLiteral("03/05/2024"));
        QCOMPARE(dlg->edtDataFim->text(), QStringLiteral("03/05/2024"));
        QVERIFY(dlg->edtHoraIniExp->isEnabled() && dlg->edtHoraFimExp->isEnabled());
        QCOMPARE(dlg->edtHoraIniExp->text(), QStringLiteral("09:00"));
        QCOMPARE(dlg->edtHoraFimExp->text(), QStringLiteral("17:30"));
        QCOMPARE(dlg->EditMeta->text(), QStringLiteral("1500,00"));
        QCOMPARE(dlg->ppbFaturados->currentText(), QStringLiteral("Não Faturados"));
        QCOMPARE(dlg->ppbFiltroData->currentText(), QStringLiteral("Faturamento"));
        QCOMPARE(dlg->ppbTipoVenda->currentText(), QStringLiteral("005 - Atacado"));
        QVERIFY(!dlg->ckbDevolucoes->isChecked() && !dlg->ckbTrocas->isChecked());
        QVERIFY(dlg->ckb51->isChecked() && !dlg->ckb55->isChecked());
        QVERIFY(!dlg->ckb56->isChecked() && dlg->ckb65->isChecked());
        QVERIFY(dlg->ckbSempreVisivel->isChecked());
        QCOMPARE(dlg->ppbOpacidade->currentText(), QStringLiteral("  60%"));
        QCOMPARE(dlg->ppbModo->currentText(), QStringLiteral("Termômetro"));
        // No box, so every loaded value was accepted.
        QVERIFY(caixas->boxes().isEmpty());
    }

    // A period of several days: the business hours are off and keep their design texts.
    void periodOfSeveralDaysDisablesTheHours() {
        abre();
        QVERIFY(!dlg->edtHoraIniExp->isEnabled() && !dlg->edtHoraFimExp->isEnabled());
        QCOMPARE(dlg->edtHoraIniExp->text(), QStringLiteral("00:00"));
        QCOMPARE(dlg->edtHoraFimExp->text(), QStringLiteral("23:59"));
    }

    void targetEdit() {
        abre();
        // Typing formats the value: 1500 becomes 1500,00 with no warning.
        digita(dlg->EditMeta, QStringLiteral("1500"));
        QCOMPARE(dlg->EditMeta->text(), QStringLiteral("1500,00"));
        QVERIFY(caixas->boxes().isEmpty());

        // The caret stayed before the decimals; past the comma a digit replaces the first one.
        QCOMPARE(dlg->EditMeta->cursorPosition(), 4);
        QTest::keyClick(dlg->EditMeta, Qt::Key_Right);
        QTest::keyClicks(dlg->EditMeta, QStringLiteral("5"));
        QCOMPARE(dlg->EditMeta->text(), QStringLiteral("1500,50"));

        digita(dlg->EditMeta, QStringLiteral("abc"));
        QVERIFY(!caixas->boxes().isEmpty());
        QCOMPARE(caixas->texts().first(), QStringLiteral("Valor inválido!"));
        QCOMPARE(dlg->EditMeta->text(), QStringLiteral("0,00"));
        QCOMPARE(dlg->focusWidget(), dlg->EditMeta);

        // An emptied target is left empty, and saved so.
        digita(dlg->EditMeta, QString());
        QCOMPARE(dlg->EditMeta->text(), QString());
        clica(dlg->btnSalvarConf);
        QCOMPARE(gadget->inicios, 1);
        QCOMPARE(config->FMeta, QString());
    }

    void hourEdits_data() {
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<int>("enters");
        QTest::addColumn<QString>("esperado");

        // Enter completes a partial hour. One Enter fills in missing minutes (7 → 7:00) or a
        // missing hour (:15 → 0:15), and a second pads the hour to two digits (9 → 9:00 → 09:00).
        // When minutes are present, one Enter pads at once: 9:30 → 09:30.
        QTest::newRow("hour alone") << "7" << 1 << "7:00";
        QTest::newRow("minutes alone") << ":15" << 1 << "0:15";
        QTest::newRow("second Enter zero-fills") << "9" << 2 << "09:00";
        QTest::newRow("one-digit hour") << "9:30" << 1 << "09:30";
        QTest::newRow("two-digit hour") << "14" << 1 << "14:00";
        QTest::newRow("complete") << "12:45" << 1 << "12:45";
        // Letters and blanks are dropped as they are typed: from "1a 2:b3" only 1, 2, ':' and 3
        // reach the edit, giving 12:3. The maxLength of 5 cuts 123456 to 12345.
        QTest::newRow("letters and blanks refused") << "1a 2:b3" << 0 << "12:3";
        QTest::newRow("at most five characters") << "123456" << 0 << "12345";
        QTest::newRow("empty stays empty") << "" << 1 << "";
    }

    void hourEdits() {
        QFETCH(QString, teclas);
        QFETCH(int, enters);
        QFETCH(QString, esperado);
        // The default DataInicial is also 01/05/2024, so this makes a single day, and the hour
        // edits are enabled and take input.
        abre(QMap<QString, QString>{{"DataFinal", "01/05/2024"}});
        for (QLineEdit* edit : {dlg->edtHoraIniExp, dlg->edtHoraFimExp}) {
            digita(edit, teclas);
            for (int i = 0; i < enters; ++i) {
                QTest::keyClick(edit, Qt::Key_Return);
            }
            QCOMPARE(edit->text(), esperado);
        }
        // Enter completes an hour; it does not save.
        QCOMPARE(gadget->inicios, 0);
        QVERIFY(dlg->isVisible());
    }

    void hourEditsKeepEditingKeys() {
        abre(QMap<QString, QString>{{"DataFinal", "01/05/2024"}});
        QLineEdit* edit = dlg->edtHoraIniExp;
        digita(edit, QStringLiteral("12:30"));
        // Starting from 12:30, Backspace removes the 0, Left moves before the 3, and Delete
        // removes it, leaving 12:. The key filter lets these editing keys through, and Tab still
        // moves the focus on.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Left);
        QTest::keyClick(edit, Qt::Key_Delete);
        QCOMPARE(edit->text(), QStringLiteral("12:"));
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dlg->edtHoraFimExp);
    }

    void datesAndHours_data() {
        QTest::addColumn<QString>("fim");
        QTest::addColumn<bool>("habilitadas");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QString>("horaIni");
        QTest::addColumn<QString>("horaFim");

        // One day keeps the hours and saves period 0. Any other end date turns the hours off,
        // restores 00:00 and 23:59, and saves period 1. The row 1/5/2024 writes the same day
        // without zeros, yet it too turns the hours off.
        QTest::newRow("one day") << "01/05/2024" << true << "0"
                                 << "08:00"
                                 << "18:00";
        QTest::newRow("two days") << "02/05/2024" << false << "1"
                                  << "00:00"
                                  << "23:59";
        QTest::newRow("same day written otherwise") << "1/5/2024" << false << "1"
                                                    << "00:00"
                                                    << "23:59";
    }

    void datesAndHours() {
        QFETCH(QString, fim);
        QFETCH(bool, habilitadas);
        QFETCH(QString, periodo);
        QFETCH(QString, horaIni);
        QFETCH(QString, horaFim);
        abre(QMap<QString, QString>{{"DataInicial", "01/05/2024"}, {"DataFinal", "01/05/2024"}});
        QVERIFY(dlg->edtHoraIniExp->isEnabled());

        digita(dlg->edtDataFim, fim);
        QTest::keyClick(dlg->edtDataFim, Qt::Key_Tab); // leaving the end date
        QCOMPARE(dlg->edtHoraIniExp->isEnabled(), habilitadas);
        QCOMPARE(dlg->edtHoraFimExp->isEnabled(), habilitadas);
        QCOMPARE(dlg->edtHoraIniExp->text(), horaIni);
        QCOMPARE(dlg->edtHoraFimExp->text(), horaFim);

        // The end date is stored exactly as typed, 1/5/2024 included.
        clica(dlg->btnSalvarConf);
        const TConfig salvo = lidaDoArquivo();
        QCOMPARE(salvo.FDataFinal, fim);
        QCOMPARE(salvo.FPeriodo, periodo);
        QCOMPARE(salvo.FHoraIniExp, horaIni);
        QCOMPARE(salvo.FHoraFimExp, horaFim);
    }

    void failedChecks_data() {
        QTest::addColumn<QStringList>("textos"); // start hour, end hour, start date, end date
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("culpado");

        // The rows refuse these cases: 25:00 and 9:60 are out of range, an empty end hour is
        // refused, an unfilled mask is no start date, and 31/02/2024 is no date.
        QTest::newRow("start hour")
            << QStringList{"25:00", "18:00", "01/05/2024", "01/05/2024"} << "Hora Inválida"
            << "edtHoraIniExp";
        QTest::newRow("end hour") << QStringList{"08:00", "9:60", "01/05/2024", "01/05/2024"}
                                  << "Hora Inválida"
                                  << "edtHoraFimExp";
        QTest::newRow("empty end hour")
            << QStringList{"08:00", "", "01/05/2024", "01/05/2024"} << "Hora Inválida"
            << "edtHoraFimExp";
        QTest::newRow("start date")
            << QStringList{"08:00", "18:00", "__/__/____", "01/05/2024"} << "Data Inicial Inválida"
            << "edtDataIni";
        QTest::newRow("end date") << QStringList{"08:00", "18:00", "01/05/2024", "31/02/2024"}
                                  << "Data Final Inválida"
                                  << "edtDataFim";
        // Hours are checked before dates: with both dates invalid, only the hour's message shows,
        // and the focus goes to that hour edit.
        QTest::newRow("hours before dates")
            << QStringList{"08:00", "24:00", "x", "y"} << "Hora Inválida"
            << "edtHoraFimExp";
    }

    void failedChecks() {
        QFETCH(QStringList, textos);
        QFETCH(QString, mensagem);
        QFETCH(QString, culpado);
        abre(QMap<QString, QString>{{"DataFinal", "01/05/2024"}});
        const QByteArray antes = env->readConfig();
        const QList<QLineEdit*> edits = {dlg->edtHoraIniExp, dlg->edtHoraFimExp, dlg->edtDataIni,
                                         dlg->edtDataFim};
        for (int i = 0; i < edits.size(); ++i) {
            // setText goes around the key filters, so values that a user could not type reach the
            // checks of "Salvar".
            edits[i]->setText(textos[i]);
        }
        // A change of mode as well, to show that a refused save applies nothing to the config in
        // memory (FModo stays G).
        dlg->ppbModo->setCurrentIndex(1);

        clica(dlg->btnSalvarConf);
        QCOMPARE(caixas->texts(), QStringList{mensagem});
        QCOMPARE(dlg->focusWidget()->objectName(), culpado);
        QVERIFY(dlg->isVisible());
        QCOMPARE(gadget->inicios, 0);
        QCOMPARE(config->FModo, QStringLiteral("G"));
        // The file is byte for byte as it was.
        QCOMPARE(env->readConfig(), antes);
    }

    void saveWritesEverySettingAndRestartsTheGadget() {
        // TiposPedido |55| plus a click on ckb65 must save |55|65|. Transparencia 80, changed to
        // opacity index 3, must save 40.
        abre(QMap<QString, QString>{{"TiposPedido", "|55|"}, {"Transparencia", "80"}});
        // Index 3 is "003 - Depósito", so the saved branch is its three-character code, 003.
        dlg->ppbEmpresas->setCurrentIndex(3);
        digita(dlg->edtDataIni, QStringLiteral("06/05/2024"));
        digita(dlg->edtDataFim, QStringLiteral("06/05/2024"));
        QTest::keyClick(dlg->edtDataFim, Qt::Key_Tab);
        // 8 followed by Enter becomes 8:00, which is saved without a leading zero.
        digita(dlg->edtHoraIniExp, QStringLiteral("8"));
        QTest::keyClick(dlg->edtHoraIniExp, Qt::Key_Return);
        digita(dlg->edtHoraFimExp, QStringLiteral("17:30"));
        digita(dlg->EditMeta, QStringLiteral("2500"));
        dlg->ppbFiltroData->setCurrentIndex(1);
        // Index 2 is "002 - Consignado". The stored sale type is that code with a leading zero,
        // 0002.
        dlg->ppbTipoVenda->setCurrentIndex(2);
        clica(dlg->ckb65);
        dlg->ppbFaturados->setCurrentIndex(0);
        clica(dlg->ckbTrocas);
        dlg->tbcConfiguracao->setCurrentIndex(1);
        dlg->ppbOpacidade->setCurrentIndex(3);
        clica(dlg->ckbSempreVisivel);
        dlg->ppbModo->setCurrentIndex(1);

        clica(dlg->btnSalvarConf);

        QVERIFY(caixas->boxes().isEmpty());
        QVERIFY(!dlg->isVisible());
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(gadget->inicios, 1);
        // The dialog starts the gadget with the gadget itself as sender.
        QCOMPARE(gadget->remetente, static_cast<TComponent*>(gadget.get()));

        const TConfig salvo = lidaDoArquivo();
        QVERIFY(gadget->configIniciada);
        // The file and the settings the gadget was started with must agree, so the config in
        // memory was filled before the start.
        for (const TConfig* c : {&salvo, static_cast<const TConfig*>(&*gadget->configIniciada)}) {
            QCOMPARE(c->FDataInicial, QStringLiteral("06/05/2024"));
            QCOMPARE(c->FDataFinal, QStringLiteral("06/05/2024"));
            QCOMPARE(c->FHoraIniExp, QStringLiteral("8:00"));
            QCOMPARE(c->FHoraFimExp, QStringLiteral("17:30"));
            QCOMPARE(c->FPeriodo, QStringLiteral("0"));
            QCOMPARE(c->FEmpresa, QStringLiteral("003"));
            QCOMPARE(c->FMeta, QStringLiteral("2500,00"));
            QCOMPARE(c->FDevolucoes, QStringLiteral("1"));
            QCOMPARE(c->FTrocas, QStringLiteral("0"));
            QCOMPARE(c->FPedidos, QStringLiteral("0"));
            QCOMPARE(c->FFiltroData, QStringLiteral("1"));
            QCOMPARE(c->FTipoVenda, QStringLiteral("0002"));
            QCOMPARE(c->FTiposPedido, QStringLiteral("|55|65|"));
            QCOMPARE(c->FSempreVisivel, QStringLiteral("1"));
            QCOMPARE(c->FTransparencia, QStringLiteral("40"));
            QCOMPARE(c->FModo, QStringLiteral("T"));
            // Settings the dialog does not show stay as they were.
            QCOMPARE(c->FPosX, QStringLiteral("10"));
            QCOMPARE(c->FAtualizaDados, QStringLiteral("1"));
            QCOMPARE(c->FCaminhoBanco, erp->databaseName());
        }
    }

    // The selling days and the notice on the "Geral" tab: out of the file until chosen, loaded
    // and written back, and refused with a message when they make no sense.
    void sellingDaysAndNotice() {
        abre();
        // ckbDiasVenda is indexed by ISO weekday, 1 to 7, and index 0 is not checked here. With no
        // DiasVenda in the file, every day starts checked.
        QVERIFY(std::all_of(dlg->ckbDiasVenda.begin() + 1, dlg->ckbDiasVenda.end(),
                            [](const QCheckBox* c) { return c->isChecked(); }));
        QVERIFY(dlg->ckbAvisoMeta->isChecked());
        clica(dlg->btnSalvarConf);
        // Saving unchanged defaults leaves all three keys out of the file.
        for (const char* chave : {"DiasVenda", "Feriados", "AvisoMeta"}) {
            QVERIFY2(!env->readConfig().contains(chave), chave);
        }
        // Both the test's dialog and the shared one are freed, so the second part starts from a
        // fresh dialog on the new file.
        dlg.reset();
        liberarFrmConfiguracao();

        // |1|2|3|4|5|6| leaves Sunday (7) out. Holidays are separated by ';' in the file and by
        // line breaks in the edit.
        abre(QMap<QString, QString>{{"DiasVenda", "|1|2|3|4|5|6|"},
                                    {"Feriados", "25/12/2024;01/05/2024"}});
        QVERIFY(!dlg->ckbDiasVenda[7]->isChecked());
        QVERIFY(dlg->ckbDiasVenda[6]->isChecked());
        QCOMPARE(dlg->edtFeriados->toPlainText(), QStringLiteral("25/12/2024\n01/05/2024"));
        dlg->tbcConfiguracao->setCurrentIndex(1);
        // Checking Sunday and unchecking Saturday gives |1|2|3|4|5|7|.
        clica(dlg->ckbDiasVenda[7]);
        clica(dlg->ckbDiasVenda[6]);
        // Blanks and empty lines are dropped and dates are padded to two-digit days and months, so
        // 7/9/2024 is saved as 07/09/2024; the order is kept.
        dlg->edtFeriados->setPlainText(QStringLiteral("  7/9/2024\n\n25/12/2024 "));
        clica(dlg->ckbAvisoMeta);
        clica(dlg->btnSalvarConf);
        QVERIFY(caixas->boxes().isEmpty());
        const TConfig salvo = lidaDoArquivo();
        QCOMPARE(salvo.FDiasVenda, QStringLiteral("|1|2|3|4|5|7|"));
        QCOMPARE(salvo.FFeriados, QStringLiteral("07/09/2024;25/12/2024"));
        QCOMPARE(salvo.FAvisoMeta, QStringLiteral("0"));
    }

    void sellingDaysRefused_data() {
        QTest::addColumn<bool>("semDias");
        QTest::addColumn<QString>("feriados");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("culpado");
        // With no day marked, the focus goes to Sunday's box, ckbDiasVenda7. A holiday that is not
        // a date is named in the message.
        QTest::newRow("no weekday") << true << QString() << "Marque ao menos um dia de venda."
                                    << "ckbDiasVenda7";
        QTest::newRow("a holiday that is no date")
            << false << QStringLiteral("25/12/2024\n31/02/2024") << "Feriado inválido: 31/02/2024"
            << "edtFeriados";
    }

    void sellingDaysRefused() {
        QFETCH(bool, semDias);
        QFETCH(QString, feriados);
        QFETCH(QString, mensagem);
        QFETCH(QString, culpado);
        abre();
        const QByteArray antes = env->readConfig();
        // Indexed from 1, the ISO weekday; setChecked changes the boxes without clicks.
        for (int iso = 1; iso <= 7; ++iso) {
            dlg->ckbDiasVenda[size_t(iso)]->setChecked(!semDias);
        }
        dlg->edtFeriados->setPlainText(feriados);
        clica(dlg->btnSalvarConf);
        QCOMPARE(caixas->texts(), QStringList{mensagem});
        // A refused setting of the "Geral" tab switches to that tab, though abre() left the first
        // tab current, so the focused control can be seen.
        QCOMPARE(dlg->tbcConfiguracao->currentWidget(), dlg->tbiGeral);
        QCOMPARE(dlg->focusWidget()->objectName(), culpado);
        QVERIFY(dlg->isVisible());
        QCOMPARE(gadget->inicios, 0);
        QCOMPARE(env->readConfig(), antes);
    }

    void enterSavesEscapeCancels() {
        abre();
        digita(dlg->EditMeta, QStringLiteral("75"));
        // In the target edit, Return acts as "Salvar": the gadget starts and 75 is written as
        // 75,00. In the hour edits, Enter only completes the hour.
        QTest::keyClick(dlg->EditMeta, Qt::Key_Return);
        QCOMPARE(gadget->inicios, 1);
        QCOMPARE(lidaDoArquivo().FMeta, QStringLiteral("75,00"));

        // The same dialog is shown again. Escape rejects it, so neither the file nor the start
        // count changes.
        dlg->show();
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
        const QByteArray antes = env->readConfig();
        digita(dlg->EditMeta, QStringLiteral("99"));
        QTest::keyClick(dlg->EditMeta, Qt::Key_Escape);
        QVERIFY(!dlg->isVisible());
        QCOMPARE(gadget->inicios, 1);
        QCOMPARE(env->readConfig(), antes);
    }

    void cancelWritesNothing() {
        abre();
        const QByteArray antes = env->readConfig();
        digita(dlg->EditMeta, QStringLiteral("99"));
        clica(dlg->ckb51);
        dlg->ppbModo->setCurrentIndex(1);
        clica(dlg->BtnCancelarConf);
        QVERIFY(!dlg->isVisible());
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        QCOMPARE(gadget->inicios, 0);
        // Cancel leaves the config as it was loaded: FModo keeps G and FMeta keeps the file's 0.
        QCOMPARE(config->FModo, QStringLiteral("G"));
        QCOMPARE(config->FMeta, QStringLiteral("0"));
        QCOMPARE(env->readConfig(), antes);
        // Shown again, the controls are as the user left them.
        dlg->show();
        QCOMPARE(dlg->EditMeta->text(), QStringLiteral("99,00"));
        QVERIFY(dlg->ckb51->isChecked());
    }

    void orderTypes_data() {
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<QStringList>("clicar");
        QTest::addColumn<QString>("gravado");

        // Starting from |55|, a second click on 55 clears it and saves an empty list. Adding the
        // other three gives all four in the fixed order 51, 55, 56, 65, whatever the order of the
        // clicks (56 then 51 saves |51|56|).
        QTest::newRow("none") << "|55|" << QStringList{"ckb55"} << "";
        QTest::newRow("all") << "|55|" << QStringList{"ckb51", "ckb56", "ckb65"} << "|51|55|56|65|";
        QTest::newRow("51 and 56") << "" << QStringList{"ckb56", "ckb51"} << "|51|56|";
    }

    void orderTypes() {
        QFETCH(QString, inicial);
        QFETCH(QStringList, clicar);
        QFETCH(QString, gravado);
        abre(QMap<QString, QString>{{"TiposPedido", inicial}});
        for (const QString& nome : clicar) {
            clica(dlg->findChild<QCheckBox*>(nome));
        }
        // Captured before saving, to show that showing the dialog again does not reload the boxes.
        const QList<bool> marcadas = {dlg->ckb51->isChecked(), dlg->ckb55->isChecked(),
                                      dlg->ckb56->isChecked(), dlg->ckb65->isChecked()};
        clica(dlg->btnSalvarConf);
        QCOMPARE(config->FTiposPedido, gravado);
        // Also an empty list reaches the file, so the next start has no filter either.
        QCOMPARE(lidaDoArquivo().FTiposPedido, gravado);
        // The same dialog, shown again, keeps the boxes as they were left.
        dlg->show();
        QCOMPARE((QList<bool>{dlg->ckb51->isChecked(), dlg->ckb55->isChecked(),
                              dlg->ckb56->isChecked(), dlg->ckb65->isChecked()}),
                 marcadas);
    }

    void opacityOutsideTheList() {
        // 50 is not one of the listed steps, so the list shows 100%, and saving writes 100 in
        // place of the 50.
        abre(QMap<QString, QString>{{"Transparencia", "50"}});
        QCOMPARE(dlg->ppbOpacidade->currentText(), QStringLiteral("100%"));
        clica(dlg->btnSalvarConf);
        QCOMPARE(lidaDoArquivo().FTransparencia, QStringLiteral("100"));
    }

    void branch_data() {
        QTest::addColumn<QString>("configurada");
        QTest::addColumn<QString>("mostrada");
        QTest::addColumn<int>("escolher"); // -1: keep
        QTest::addColumn<QString>("gravada");

        // A stored branch that is not in the list, such as inactive 04 or unknown 99, shows all
        // branches and saves an empty code. Index 3 is 003, and index 0 (all branches) saves
        // empty.
        QTest::newRow("inactive branch") << "04"
                                         << "Todas as Filiais" << -1 << "";
        QTest::newRow("unknown branch") << "99"
                                        << "Todas as Filiais" << -1 << "";
        QTest::newRow("three-character code kept") << "003"
                                                   << "003 - Depósito" << -1 << "003";
        QTest::newRow("three-character code chosen") << "01"
                                                     << "01 - Loja Centro" << 3 << "003";
        QTest::newRow("all branches chosen") << "02"
                                             << "02 - Loja Norte" << 0 << "";
    }

    void branch() {
        QFETCH(QString, configurada);
        QFETCH(QString, mostrada);
        QFETCH(int, escolher);
        QFETCH(QString, gravada);
        abre(QMap<QString, QString>{{"Empresa", configurada}});
        QCOMPARE(dlg->ppbEmpresas->currentText(), mostrada);
        if (escolher >= 0) {
            dlg->ppbEmpresas->setCurrentIndex(escolher);
        }
        clica(dlg->btnSalvarConf);
        QCOMPARE(lidaDoArquivo().FEmpresa, gravada);
    }

    void saleType_data() {
        QTest::addColumn<QString>("configurado");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<int>("escolher"); // -1: keep
        QTest::addColumn<QString>("gravado");

        // Sale types are stored as four characters: the listed code with a leading zero (005 ↔
        // 0005). Index 0 and an unlisted code both mean all, which is saved as 0000.
        QTest::newRow("selected by its code") << "0005"
                                              << "005 - Atacado" << -1 << "0005";
        QTest::newRow("third entry saves its code") << "0000"
                                                    << "Todos tipos de venda" << 3 << "0005";
        QTest::newRow("all sale types") << "0002"
                                        << "002 - Consignado" << 0 << "0000";
        QTest::newRow("code no longer listed") << "0009"
                                               << "Todos tipos de venda" << -1 << "0000";
    }

    void saleType() {
        QFETCH(QString, configurado);
        QFETCH(QString, mostrado);
        QFETCH(int, escolher);
        QFETCH(QString, gravado);
        abre(QMap<QString, QString>{{"TipoVenda", configurado}});
        QCOMPARE(dlg->ppbTipoVenda->currentText(), mostrado);
        if (escolher >= 0) {
            dlg->ppbTipoVenda->setCurrentIndex(escolher);
        }
        clica(dlg->btnSalvarConf);
        QCOMPARE(lidaDoArquivo().FTipoVenda, gravado);
    }

    // The gadget's settings button: one dialog for the run, on its first tab and its first
    // control at every opening, also after it was left with the focus on "Cancelar".
    void gadgetReusesOneDialog() {
        // Writes the default file so that TInicializacao has the section to load.
        escreveConfig();
        AvisosMudos avisos;
        TInicializacao inicializacao(QStringLiteral("frmNuvoroDialogos"),
                                     QStringLiteral("GadGetVendas"), QStringLiteral("GNQ"), avisos);
        // Any warning that start-up reports fails the test, with its text as the message.
        QVERIFY2(avisos.textos.isEmpty(), qPrintable(avisos.textos.join(u'\n')));
        // Inic must point here while the gadget opens the dialog. It is reset at the end of this
        // test and again in cleanup.
        Inic = &inicializacao;
        gadget->setConfig(inicializacao.getConfiguracao());
        // Its lists there before the first opening, so the focus has its first place.
        QTRY_VERIFY(obterFrmConfiguracao()->estadoListas() ==
                    TFrmConfiguracao::EstadoListas::Carregadas);

        QList<QWidget*> vistos;
        QList<int> abas;
        QList<QWidget*> focos;
        const auto responde = [&](bool mudaAba) {
            // Queued before RConfClick, which blocks in the modal dialog; the zero-delay shot runs
            // inside that modal loop.
            QTimer::singleShot(0, this, [&, mudaAba] {
                auto* aberto = qobject_cast<TFrmConfiguracao*>(QApplication::activeModalWidget());
                vistos << aberto;
                if (!aberto) {
                    return;
                }
                abas << aberto->tbcConfiguracao->currentIndex();
                focos << aberto->focusWidget();
                QCOMPARE(aberto->gadget(), gadget.get());
                // The first opening is left on the second tab with the focus on "Cancelar", so the
                // second opening shows whether the tab and the focus are reset.
                if (mudaAba) {
                    aberto->tbcConfiguracao->setCurrentIndex(1);
                    aberto->BtnCancelarConf->setFocus(Qt::TabFocusReason);
                }
                // Escape closes the dialog, and RConfClick returns.
                QTest::keyClick(aberto, Qt::Key_Escape);
            });
        };
        responde(true);
        gadget->RConfClick(gadget.get());
        responde(false);
        gadget->RConfClick(gadget.get());

        QCOMPARE(vistos.size(), 2);
        QVERIFY(vistos[0]);
        QCOMPARE(vistos[0], static_cast<QWidget*>(obterFrmConfiguracao()));
        QCOMPARE(vistos[1], vistos[0]);
        QCOMPARE(abas, (QList<int>{0, 0}));
        QWidget* primeiro = obterFrmConfiguracao()->ppbEmpresas;
        QCOMPARE(focos, (QList<QWidget*>{primeiro, primeiro}));
        // Escape cancels, so the gadget is never started.
        QCOMPARE(gadget->inicios, 0);

        // A setting that is not a whole number: the dialog is not made, and nothing is kept.
        liberarFrmConfiguracao();
        inicializacao.getConfiguracao()->FPedidos = QStringLiteral("x");
        QVERIFY_THROWS_EXCEPTION(plat::EConvertError, obterFrmConfiguracao());
        // With a valid value again the next call builds the dialog, so the failed attempt left
        // nothing behind that blocks it.
        inicializacao.getConfiguracao()->FPedidos = QStringLiteral("2");
        QVERIFY(obterFrmConfiguracao());
        liberarFrmConfiguracao();
        Inic = nullptr;
    }

    // The dark look, read back from the drawn dialog.
    void darkLook() {
        // |51| checks ckb51, whose check mark is sampled below.
        abre(QMap<QString, QString>{{"TiposPedido", "|51|"}});
        // The focus on EditMeta draws its orange border and glow; edtDataIni, without focus,
        // serves as the contrast.
        dlg->EditMeta->setFocus();
        QCOMPARE(QApplication::focusWidget(), dlg->EditMeta);
        const QImage imagem = dlg->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const qreal dpr = imagem.devicePixelRatio();
        const auto cor = [&](QPoint p) {
            return imagem.pixelColor(QPoint(qRound(p.x() * dpr), qRound(p.y() * dpr)));
        };
        QCOMPARE(cor({0, 200}).alpha(), 0); // left of the rounded frame
        QCOMPARE(cor({1, 464}).alpha(), 0); // its rounded bottom corner
        QCOMPARE(cor({240, 12}), QColor(0x78, 0x78, 0x78));
        // The background is a vertical gradient: about 0x2F at the bottom, and near the top more
        // than 8 brighter but at most 0x4D.
        const QColor alto = cor({3, 40});
        const QColor baixo = cor({3, 455});
        QVERIFY2(qAbs(baixo.red() - 0x2F) <= 2, qPrintable(baixo.name()));
        QVERIFY2(alto.red() > baixo.red() + 8 && alto.red() <= 0x4D, qPrintable(alto.name()));

        // The left edge of EditMeta at half its 22-pixel height, in dialog coordinates; mapTo
        // accounts for the tab page the edit sits on.
        const QPoint borda = dlg->EditMeta->mapTo(dlg.get(), QPoint(0, 11));
        QCOMPARE(cor(borda), QColor(0xF6, 0x9E, 0x2D));
        // It glows orange around; the control it left does not.
        const QColor brilho = cor(borda - QPoint(2, 0));
        QVERIFY2(brilho.red() - brilho.blue() > 20, qPrintable(brilho.name()));
        // Two pixels left of the unfocused date edit, the same offset as the glow sample. It must
        // be grey, with red close to blue.
        const QPoint fora = dlg->edtDataIni->mapTo(dlg.get(), QPoint(-2, 11));
        const QColor semBrilho = cor(fora);
        QVERIFY2(qAbs(semBrilho.red() - semBrilho.blue()) <= 2, qPrintable(semBrilho.name()));

        // The check mark of a checked box is orange.
        const QRect caixa(dlg->ckb51->mapTo(dlg.get(), QPoint(0, 0)), QSize(18, 19));
        bool laranja = false;
        for (int y = caixa.top(); y <= caixa.bottom() && !laranja; ++y) {
            for (int x = caixa.left(); x <= caixa.right() && !laranja; ++x) {
                const QColor c = cor({x, y});
                laranja = qAbs(c.red() - 0xF5) < 12 && qAbs(c.green() - 0xAB) < 12 &&
                          qAbs(c.blue() - 0x28) < 12;
            }
        }
        QVERIFY(laranja);
        // Labels are dark grey.
        QCOMPARE(dlg->lblFilial->palette().color(QPalette::WindowText), QColor(0xA9, 0xA9, 0xA9));
    }

    // The first opening while the database takes the connection and never answers: made and
    // shown at once, the UI thread runs on meanwhile, the lists say they are loading, the
    // "Geral" tab works and "Salvar" writes it while the stored branch and sale type stay as
    // they are, and the dialog closes and goes at once. When the server lets go, the lists
    // say why they could not be read.
    void firstOpeningAgainstASilentServer() {
        // A port that accepts and never answers, so the attach hangs.
        vtest::SilentServer mudo;
        QVERIFY(mudo.port() != 0);
        TConexao muda;
        apontaPara(muda, mudo.hostAndPort());
        muda.setLimites(1, 60, std::chrono::milliseconds(60000)); // the attach waits on
        // A stored branch and sale type, to check that they survive a save made while the lists
        // never loaded.
        escreveConfig({{"Empresa", "02"}, {"TipoVenda", "0005"}});

        // A timer of the UI thread: the longest pause between its ticks. (The bounds below are
        // loose for a busy machine; the old dialog held the UI thread for the whole attach.)
        QElapsedTimer desdeBatida;
        qint64 maiorPausa = 0;
        int batidas = 0;
        QTimer batida;
        // Ticks every 20 ms on the UI thread. A blocked UI thread shows up as few ticks and a long
        // pause between two of them.
        QObject::connect(&batida, &QTimer::timeout, &batida, [&] {
            maiorPausa = std::max(maiorPausa, desdeBatida.restart());
            ++batidas;
        });
        batida.start(20);
        desdeBatida.start();

        // Construction and show must not wait for the connection.
        const qint64 abrir = abreCom(muda);
        QVERIFY2(abrir < 2000, qPrintable(QString::number(abrir)));
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        // The worker has connected; from here on, the attach hangs.
        QTRY_VERIFY(mudo.connectionCount() >= 1);
        // At 20 ms a tick, a second of free running gives about 50 ticks, well above the 10
        // required.
        QTest::qWait(1000);
        QVERIFY2(batidas >= 10 && maiorPausa < 2000,
                 qPrintable(QStringLiteral("%1 ticks, longest pause %2 ms")
                                .arg(batidas)
                                .arg(maiorPausa)));
        listasDizem(QStringLiteral("Carregando…"));
        QVERIFY(!dlg->btnTentarListas->isVisible());
        QCOMPARE(dlg->estadoListas(), TFrmConfiguracao::EstadoListas::Carregando);
        // The other controls of the first tab take input.
        QVERIFY(dlg->EditMeta->isEnabled() && dlg->ppbFiltroData->isEnabled());

        // The "Geral" tab, with the mouse and the keyboard.
        dlg->tbcConfiguracao->setCurrentWidget(dlg->tbiGeral);
        clica(dlg->ckbSempreVisivel);
        dlg->ppbModo->setFocus();
        // One step down in the mode gives T. Two steps down from 100% give 60%. The click on
        // Sunday above unchecks it, leaving |1|2|3|4|5|6|.
        QTest::keyClick(dlg->ppbModo, Qt::Key_Down);
        dlg->ppbOpacidade->setFocus();
        QTest::keyClick(dlg->ppbOpacidade, Qt::Key_Down);
        QTest::keyClick(dlg->ppbOpacidade, Qt::Key_Down);
        clica(dlg->ckbDiasVenda[7]);
        QElapsedTimer salvar;
        salvar.start();
        // "Salvar" must not wait on the hanging attach either.
        clica(dlg->btnSalvarConf);
        QVERIFY2(salvar.elapsed() < 2000, qPrintable(QString::number(salvar.elapsed())));
        QVERIFY(!dlg->isVisible());
        QVERIFY(caixas->boxes().isEmpty());
        QCOMPARE(gadget->inicios, 1);
        const TConfig salvo = lidaDoArquivo();
        QCOMPARE(salvo.FSempreVisivel, QStringLiteral("1"));
        QCOMPARE(salvo.FModo, QStringLiteral("T"));
        QCOMPARE(salvo.FTransparencia, QStringLiteral("60"));
        QCOMPARE(salvo.FDiasVenda, QStringLiteral("|1|2|3|4|5|6|"));
        // The lists never loaded, so the stored branch and sale type are written unchanged.
        QCOMPARE(salvo.FEmpresa, QStringLiteral("02"));
        QCOMPARE(salvo.FTipoVenda, QStringLiteral("0005"));
        // Each key is written once, with no second line for a kept value.
        QCOMPARE(env->readConfig().count("Empresa=02\r\n"), 1);
        QCOMPARE(env->readConfig().count("TipoVenda=0005\r\n"), 1);

        // Opened again, still loading; Escape closes it.
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        listasDizem(QStringLiteral("Carregando…"));
        QTest::keyClick(dlg.get(), Qt::Key_Escape);
        QVERIFY(!dlg->isVisible());

        // The server lets go: the lists say why, and offer to try again.
        dlg->FocaPrimeiroControle(); // as each opening does: the first tab
        dlg->show();
        // Closing shuts down the connection the worker waits on, so its attach fails at once with
        // the client's reason.
        mudo.close();
        QTRY_COMPARE_WITH_TIMEOUT(dlg->estadoListas(), TFrmConfiguracao::EstadoListas::Falharam,
                                  5000);
        listasDizem(QStringLiteral("Sem conexão com o banco"));
        QVERIFY(dlg->btnTentarListas->isVisible());
        QCOMPARE(dlg->btnTentarListas->text(), QStringLiteral("Tentar novamente"));
        // The cause as a failed refresh reports it: the client's reason after the kind.
        const QString dica = dlg->ppbEmpresas->toolTip();
        // Three lines: what could not be read; the kind of failure followed by the client's reason
        // (any text that starts with a non-blank); and what "Salvar" does with the stored values.
        static const QRegularExpression esperada(QStringLiteral(
            "^Não foi possível ler as filiais e os tipos de venda do banco de dados\\.\n"
            "Sem conexão com o banco: \\S[^\n]*\n"
            "Ao salvar, a filial e o tipo de venda gravados ficam como estão\\.$"));
        QVERIFY2(esperada.match(dica).hasMatch(), qPrintable(dica));
        QCOMPARE(dlg->ppbTipoVenda->toolTip(), dica);
        QVERIFY(maiorPausa < 2000);
        batida.stop();

        // Gone at once, whatever its worker does.
        QElapsedTimer fechar;
        fechar.start();
        // The destructor must return within 2 s, whatever state the loading worker is in.
        dlg.reset();
        QVERIFY(fechar.elapsed() < 2000);
    }

    // Lists that cannot be read: a server that takes too long (past the bound) or is down (a
    // closed port) gives the failed state with its cause, quickly; "Tentar novamente" reads
    // them once the database answers, and the stored branch and sale type are then selected.
    void listsThatCannotBeRead_data() {
        QTest::addColumn<bool>("fechado");
        QTest::addColumn<QString>("mostra");
        QTest::addColumn<QString>("motivo"); // the tooltip's line with the cause
        // The server takes the connection and stays silent, so the 700 ms bound set below passes,
        // and the message gives that time in seconds, 0.7 s.
        QTest::newRow("bound passes") << false << "O banco não respondeu"
                                      << "\nO banco não respondeu: nenhuma resposta em "
                                         "0\\.7 s\n";
        // The client's own reason, whatever its words.
        QTest::newRow("server down") << true << "Sem conexão com o banco"
                                     << "\nSem conexão com o banco: \\S";
    }

    void listsThatCannotBeRead() {
        QFETCH(bool, fechado);
        QFETCH(QString, mostra);
        QFETCH(QString, motivo);
        vtest::SilentServer mudo;
        QVERIFY(mudo.port() != 0);
        // Closed before use, so the port refuses and the failure comes from the client.
        if (fechado) {
            mudo.close(); // nothing listens on the port any more
        }
        TConexao muda;
        apontaPara(muda, mudo.hostAndPort());
        escreveConfig({{"Empresa", "02"}, {"TipoVenda", "0005"}});

        QElapsedTimer relogio;
        relogio.start();
        QVERIFY(abreCom(muda) < 2000);
        if (!fechado) {
            // Shortened to 700 ms, so that the bound passes well inside the 5 s waits below.
            dlg->cargaListas()->setLimite(std::chrono::milliseconds(700));
        }
        QTRY_COMPARE_WITH_TIMEOUT(dlg->estadoListas(), TFrmConfiguracao::EstadoListas::Falharam,
                                  5000);
        QVERIFY2(relogio.elapsed() < 5000, qPrintable(QString::number(relogio.elapsed())));
        listasDizem(mostra);
        QVERIFY2(dlg->ppbTipoVenda->toolTip().contains(QRegularExpression(motivo)),
                 qPrintable(dlg->ppbTipoVenda->toolTip()));
        QVERIFY(dlg->btnTentarListas->isVisible());
        QVERIFY(caixas->boxes().isEmpty());

        // The database answers again: one click reads the lists.
        muda.setConfiguracao(QStringLiteral("L"), QString(), QString(), erp->databaseName(),
                             QStringLiteral("SYSDBA"), vtest::localPassword());
        // Back to the default bound for the retry.
        dlg->cargaListas()->setLimite(TCargaListas::kLimite);
        clica(dlg->btnTentarListas);
        QTRY_VERIFY(listasProntas());
        QVERIFY(!dlg->btnTentarListas->isVisible());
        // The stored 02 and 0005, which the failed lists could not show, are selected once the
        // lists load.
        QCOMPARE(dlg->ppbEmpresas->currentText(), QStringLiteral("02 - Loja Norte"));
        QCOMPARE(dlg->ppbTipoVenda->currentText(), QStringLiteral("005 - Atacado"));
        // Four entries: all branches plus the three active ones.
        QCOMPARE(dlg->ppbEmpresas->count(), 4);
        QVERIFY(dlg->ppbEmpresas->isEnabled() && dlg->ppbTipoVenda->isEnabled());
        dlg.reset(); // before the connection it was made with
    }
};

// One application serves all the slots, with initTestCase run first and cleanupTestCase last.
QTEST_MAIN(TstDialogs)
#include "tst_dialogs.moc"
