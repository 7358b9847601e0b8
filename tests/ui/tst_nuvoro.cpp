// The sales gadget on an offscreen host window with a fixture database: its layout read from
// the live scene, the dial and thermometer fill, the views, collapse and expand, and refreshes
// that fail or come while another runs.

#include "GadgetTeste.h"

#include "gadgets/ClassNuvoro.h"
#include "gadgets/TConexao.h"
#include "gadgets/TConfig.h"
#include "platform/SysUtils.h"
#include "support/ErpFixture.h"
#include "support/ModalBoxes.h"
#include "support/TestEnv.h"
#include "support/VendasConfig.h"

#include <QtTest>

#include <cmath>

namespace {

TLabel* labelComTexto(TControl* pai, const QString& texto) {
    for (QGraphicsItem* item : pai->childItems()) {
        auto* label = dynamic_cast<TLabel*>(item);
        if (label && label->Text() == texto) {
            return label;
        }
    }
    return nullptr;
}

} // namespace

class TstNuvoro : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env;
    vtest::TempDbDir dir;
    QString dbPath;
    std::unique_ptr<TForm> form;
    std::unique_ptr<TConfig> config;
    std::unique_ptr<TConexao> conexao;
    std::unique_ptr<TNuvoro> g;

    void refresh() {
        g->IniciarGadget(g.get());
        QTRY_VERIFY_WITH_TIMEOUT(!g->Atualizando(), 20000);
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void initTestCase() {
        plat::setFormatSettings(plat::TFormatSettings::forLocale(QStringLiteral("pt_BR")));
        plat::setFixedNow(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
        QVERIFY(dir.isValid());
        dbPath = dir.freshPath();
        vtest::ErpFixture db(dbPath);
        db.addOperacao(QStringLiteral("5102"), QStringLiteral("S"), QStringLiteral("N"));
        db.addOperacao(QStringLiteral("1202"), QStringLiteral("N"), QStringLiteral("S"));
        db.addFilial(QStringLiteral("07"), QStringLiteral("Loja Sete"));
        vtest::Pedido p;
        p.codEmpresa = QStringLiteral("07");
        p.dataPedido = QDate(2026, 3, 2);
        p.totalPedido = 500;
        db.addPedido(p);
        p.dataPedido = QDate(2026, 3, 20);
        p.codOper = QStringLiteral("1202");
        p.totalPedido = 800;
        db.addPedido(p);
        db.detach();
    }

    void init() {
        env = std::make_unique<TestEnv>();
        // The branch-name look-up reads the database settings from the file itself.
        env->writeConfig("[Configuracoes]\r\nCaminhoBanco=" + QFile::encodeName(dbPath) +
                         "\r\nUsuario=SYSDBA\r\nSenha=x\r\n");
        form = std::make_unique<TForm>();
        preparaForm(*form);
        config = std::make_unique<TConfig>(vtest::configVendas());
        config->FDataFinal = QStringLiteral("10/03/2026");
        config->FAtualizaDados = QStringLiteral("1");
        config->FTransparencia = QStringLiteral("80");
        config->FSempreVisivel = QStringLiteral("0");
        config->FMeta = QStringLiteral("1000");
        config->FDevolucoes = QStringLiteral("1");
        conexao = std::make_unique<TConexao>();
        conexao->setConfiguracao(QStringLiteral("L"), QString(), QString(), dbPath,
                                 QStringLiteral("SYSDBA"), QStringLiteral("x"));
        g = std::make_unique<TNuvoro>(form.get());
        g->setConfig(config.get());
        g->setConexao(conexao.get());
        form->show();
    }

    void cleanup() {
        g.reset();
        conexao.reset();
        form.reset();
        env.reset();
    }

    void cleanupTestCase() { plat::setFixedNow(QDateTime()); }

    void layout() {
        struct Parte {
            const char* nome;
            TControl* parte;
            TControl* pai;
            double x, y, w, h; // h < 0: not checked
        };
        const Parte partes[] = {
            {"rtgPrincipal", g->rtgPrincipal, g->rtgGadget, 0, 0, 281, 241},
            {"rrtMetaGauge", g->rrtMetaGauge, g->rtgPrincipal, 0, 209, 121, 32},
            {"lblVendasGauge", g->lblVendasGauge, g->rtgPrincipal, 8, 72, 100, -1},
            {"lblTendenciaGauge", g->lblTendenciaGauge, g->rtgPrincipal, 8, 128, 100, -1},
            {"lblPeriodoGauge", g->lblPeriodoGauge, g->rtgPrincipal, 8, 156, 111, -1},
            {"lblPeriodoGauge2", g->lblPeriodoGauge2, g->rtgPrincipal, 8, 171, 128, -1},
            {"lblMetaGauge", g->lblMetaGauge, g->rrtMetaGauge, 0, 16, 115, -1},
            {"lblNomeFilialGau", g->lblNomeFilialGau, g->rtgPrincipal, 8, 190, 170, -1},
            {"imgGauge", g->imgGauge, g->rtgGadget, 118, 36, 151, 151},
            {"lnPonteiro", g->lnPonteiro, g->imgGauge, 74, 15, 20, 61},
            {"lblPorcGauge", g->lblPorcGauge, g->imgGauge, -20, 92, 189, -1},
            {"rtgSecundario", g->rtgSecundario, g->rtgGadget, 60, 0, 221, 241},
            {"rrtMetaTermo", g->rrtMetaTermo, g->rtgSecundario, 0, 209, 121, 32},
            {"lblValorVenda", g->lblValorVenda, g->rtgSecundario, 8, 72, 100, -1},
            {"lblTendencia", g->lblTendencia, g->rtgSecundario, 8, 128, 100, -1},
            {"lblPeriodo", g->lblPeriodo, g->rtgSecundario, 8, 156, 111, -1},
            {"lblPeriodo2", g->lblPeriodo2, g->rtgSecundario, 8, 171, 128, -1},
            {"lblMeta", g->lblMeta, g->rrtMetaTermo, 0, 16, 115, -1},
            {"lblNomeFilialTer", g->lblNomeFilialTer, g->rtgSecundario, 8, 190, 170, -1},
            {"imgTermometro", g->imgTermometro, g->rtgGadget, 98, 36, 274, 180},
            {"rtgTerm", g->rtgTerm, g->imgTermometro, 143.5, 103, 0, 10},
            {"lnTerm", g->lnTerm, g->imgTermometro, 127, 113, 17, 10},
            {"lblPorcTerm", g->lblPorcTerm, g->imgTermometro, -4, 105, 128, -1},
        };
        for (const Parte& p : partes) {
            QVERIFY2(p.parte, p.nome);
            QVERIFY2(p.parte->parentItem() == p.pai, p.nome);
            QVERIFY2(p.parte->X() == p.x && p.parte->Y() == p.y && p.parte->Width() == p.w, p.nome);
            QVERIFY2(p.h < 0 || p.parte->Height() == p.h, p.nome);
        }
        // The captions, the title and the construction texts.
        for (TControl* painel :
             {static_cast<TControl*>(g->rtgPrincipal), static_cast<TControl*>(g->rtgSecundario)}) {
            QVERIFY(labelComTexto(painel, QStringLiteral("Nuvoro")));
            QVERIFY(labelComTexto(painel, QStringLiteral("Valor total das vendas:")));
            QVERIFY(labelComTexto(painel, QStringLiteral("Tendência de venda:")));
        }
        QVERIFY(labelComTexto(g->rrtMetaGauge, QStringLiteral("Meta (R$):")));
        QVERIFY(labelComTexto(g->rrtMetaTermo, QStringLiteral("Meta (R$):")));
        QCOMPARE(g->lblNomeFilialTer->Text(), QStringLiteral("Todas as Filiais"));
        QCOMPARE(g->lblPorcTerm->Text(), QStringLiteral("0%"));
        QCOMPARE(g->lblPorcTerm->HorzAlign(), TTextAlign::Trailing);
        QCOMPARE(g->lblVendasGauge->FontSize(), 12);
        QCOMPARE(g->lnPonteiro->RotationCenter(), QPointF(0, 1));
        QCOMPARE(g->rtgTerm->RotationAngle(), 270.0);
        QVERIFY(!g->rtgSecundario->isVisible() && !g->imgTermometro->isVisible());
        QCOMPARE(g->getTitulo(), QStringLiteral("Nuvoro"));
        QCOMPARE(g->getVersao(), QStringLiteral("17.04bb"));
        QCOMPARE(g->getRelCons(), QStringLiteral("Relvix - Relatório de Faturamento por Pedido"));
        // The strip lies above every part.
        QVERIFY(g->rtgMenu->zValue() >= g->imgGauge->zValue());
        QCOMPARE(g->rtgGadget->childItems().last(), static_cast<QGraphicsItem*>(g->rtgMenu));
    }

    void needleAngle_data() {
        QTest::addColumn<double>("porcentagem");
        QTest::addColumn<double>("angulo");
        QTest::newRow("negative") << -5.0 << -100.0;
        QTest::newRow("not a number") << std::nan("") << -100.0;
        QTest::newRow("zero") << 0.0 << -100.0;
        QTest::newRow("half") << 50.0 << 0.0;
        QTest::newRow("whole") << 100.0 << 100.0;
        QTest::newRow("beyond") << 150.0 << 100.0;
    }
    void needleAngle() {
        QFETCH(double, porcentagem);
        QFETCH(double, angulo);
        QCOMPARE(TNuvoro::AngDoValor(porcentagem), angulo);
    }

    void fill_data() {
        QTest::addColumn<QString>("meta");
        QTest::addColumn<QString>("dataIni");
        QTest::addColumn<QString>("dataFim");
        QTest::addColumn<double>("angulo");
        QTest::addColumn<double>("coluna");
        QTest::addColumn<QString>("porc");
        QTest::addColumn<QString>("vendas");
        // The percentage label's Y in the thermometer picture; -1: at the picture's foot.
        QTest::addColumn<double>("rotuloY");

        const QString mar1 = QStringLiteral("01/03/2026");
        const QString mar10 = QStringLiteral("10/03/2026");
        QTest::newRow("half the target") << "1000" << mar1 << mar10 << 0.0 << 50.0 << "50,00%"
                                         << "500,00" << 55.0;
        QTest::newRow("the target") << "500" << mar1 << mar10 << 100.0 << 100.0 << "100,00%"
                                    << "500,00" << 5.0;
        QTest::newRow("beyond the target")
            << "333,33333333" << mar1 << mar10 << 100.0 << 150.0 << "150,00%"
            << "500,00" << 0.0; // past the tube: kept at the picture's top
        QTest::newRow("two decimals")
            << "1094,6188" << mar1 << mar10 << 2 * 45.678 - 100 << 45.678 << "45,68%"
            << "500,00" << 105 - 45.678;
        QTest::newRow("a negative total")
            << "1000" << QStringLiteral("20/03/2026") << QStringLiteral("20/03/2026") << -100.0
            << 0.0 << "-80,00%"
            << "-800,00" << -1.0;
    }

    void fill() {
        QFETCH(QString, meta);
        QFETCH(QString, dataIni);
        QFETCH(QString, dataFim);
        QFETCH(double, angulo);
        QFETCH(double, coluna);
        QFETCH(QString, porc);
        QFETCH(QString, vendas);
        QFETCH(double, rotuloY);
        config->FMeta = meta;
        config->FDataInicial = dataIni;
        config->FDataFinal = dataFim;
        config->FPeriodo = dataIni == dataFim ? QStringLiteral("0") : QStringLiteral("1");
        refresh();

        QVERIFY(qAbs(g->lnPonteiro->RotationAngle() - angulo) < 1e-3);
        QVERIFY(qAbs(g->rtgTerm->Width() - coluna) < 1e-3);
        QVERIFY(qAbs(g->lnTerm->Y() - (113 - g->Porcentagem)) < 1e-9);
        if (rotuloY < 0) {
            rotuloY = g->imgTermometro->Height() - g->lblPorcTerm->Height();
        }
        QVERIFY2(qAbs(g->lblPorcTerm->Y() - rotuloY) < 1e-3,
                 qPrintable(QString::number(g->lblPorcTerm->Y())));
        QCOMPARE(g->lblPorcGauge->Text(), porc);
        QCOMPARE(g->lblPorcTerm->Text(), porc);
        QCOMPARE(g->lblVendasGauge->Text(), vendas);
        QCOMPARE(g->lblValorVenda->Text(), vendas);
        QCOMPARE(g->lblMeta->Text(),
                 plat::FormatFloat(QStringLiteral("#,###0.00"), plat::StrToFloat(meta)));
        QCOMPARE(g->lblPeriodoGauge2->Text(), dataIni + QStringLiteral(" a ") + dataFim);
        QCOMPARE(g->lblPeriodoGauge->Text(), QString());
    }

    void noTargetKeepsTheColumn() {
        refresh(); // 50 % of 1000
        config->FMeta = QStringLiteral("0");
        refresh();
        QCOMPARE(g->lnPonteiro->RotationAngle(), -100.0);
        QCOMPARE(g->lblPorcGauge->Text(), QStringLiteral("0,00%"));
        QCOMPARE(g->rtgTerm->Width(), 50.0);
        QCOMPARE(g->lblPorcTerm->Text(), QStringLiteral("50,00%"));
        QCOMPARE(g->lblMeta->Text(), QStringLiteral("0,00"));
    }

    // A tiny target makes the thermometer's column enormous (500 of sales against a target of
    // 0,0000005 is 10^11 %): the window still takes the pointer only inside the gadget, and
    // working out that shape and painting the window stay cheap.
    void tinyTargetStaysInsideTheGadget() {
        config->FModo = QStringLiteral("T");
        config->FMeta = QStringLiteral("0,0000005");
        refresh();
        QVERIFY(g->rtgTerm->Width() > 1e10);
        const QRectF gadget = g->rtgGadget->sceneBoundingRect();
        const QRegion regiao = form->regiaoDesenhada();
        QVERIFY(!regiao.isEmpty());
        QVERIFY(gadget.toAlignedRect().adjusted(-1, -1, 1, 1).contains(regiao.boundingRect()));
        // The column is drawn and takes the pointer up to the gadget's top edge.
        const QPointF topo = g->imgTermometro->mapToScene(QPointF(148, 0));
        QVERIFY(regiao.contains(form->vista()->mapFromScene(topo) + form->vista()->pos()));
        QVERIFY(!form->grab().isNull());
    }

    void viewsAndBranch() {
        config->FModo = QStringLiteral("T");
        config->FEmpresa = QStringLiteral("07");
        refresh();
        QVERIFY(g->imgTermometro->isVisible() && g->rtgSecundario->isVisible());
        QVERIFY(!g->imgGauge->isVisible() && !g->rtgPrincipal->isVisible());
        QCOMPARE(g->lblNomeFilialTer->Text(), QStringLiteral("Loja Sete"));
        QCOMPARE(g->lblNomeFilialGau->Text(), QStringLiteral("Loja Sete"));
        QCOMPARE(g->rtgSecundario->opacity(), 0.8);

        config->FModo = QStringLiteral("G");
        config->FEmpresa.clear();
        refresh();
        QVERIFY(!g->imgTermometro->isVisible() && !g->rtgSecundario->isVisible());
        QVERIFY(g->imgGauge->isVisible() && g->rtgPrincipal->isVisible());
        QCOMPARE(g->lblNomeFilialGau->Text(), QStringLiteral("Todas as Filiais"));
    }

    // Collapsed, the panel shows only under the pointer, at full opacity; the next refresh
    // expands the gadget again.
    void collapseAndExpand() {
        refresh();
        g->RMinimizarClick(g->rtgMin);
        QVERIFY(!g->rtgPrincipal->isVisible());
        // (the strip itself shows only under the pointer)
        QVERIFY(g->rtgMax->isVisibleTo(g->rtgMenu) && !g->rtgMin->isVisibleTo(g->rtgMenu));
        QVERIFY(!g->AtivDesDetTerm);

        g->RFecharMouseEnter(g->imgGauge);
        QVERIFY(g->rtgPrincipal->isVisible());
        QCOMPARE(g->rtgPrincipal->opacity(), 1.0);
        QCOMPARE(g->imgGauge->opacity(), 1.0);
        g->RFecharMouseLeave(g->imgGauge);
        QVERIFY(!g->rtgPrincipal->isVisible());
        QCOMPARE(g->imgGauge->opacity(), 0.8);

        g->tmrPrincipal->OnTimer(g->tmrPrincipal.get()); // a timed refresh
        QTRY_VERIFY_WITH_TIMEOUT(!g->Atualizando(), 20000);
        QTRY_VERIFY(g->rtgPrincipal->isVisible());
        QVERIFY(g->AtivDesDetTerm && g->rtgMin->isVisibleTo(g->rtgMenu) &&
                !g->rtgMax->isVisibleTo(g->rtgMenu));

        g->RMinimizarClick(g->rtgMin);
        g->RMaximizarClick(g->rtgMax);
        QVERIFY(g->rtgPrincipal->isVisible() && g->AtivDesDetTerm);
    }

    // A refresh whose database is gone is reported once; the figures keep their last values,
    // and the next refresh uses the database again once it is back.
    void failedRefreshKeepsTheFigures() {
        refresh();
        QCOMPARE(g->lblVendasGauge->Text(), QStringLiteral("500,00"));

        const QString elsewhere = dbPath + QStringLiteral(".away");
        QVERIFY(QFile::rename(dbPath, elsewhere));
        config->FMeta = QStringLiteral("500");
        {
            ModalBoxAnswerer answerer;
            refresh();
            QTRY_COMPARE(answerer.boxes().size(), 1);
        }
        QCOMPARE(g->lblVendasGauge->Text(), QStringLiteral("500,00"));
        QCOMPARE(g->lblPorcGauge->Text(), QStringLiteral("50,00%"));
        QCOMPARE(g->lblMetaGauge->Text(), QStringLiteral("1.000,00"));

        QVERIFY(QFile::rename(elsewhere, dbPath));
        refresh();
        QCOMPARE(g->lblPorcGauge->Text(), QStringLiteral("100,00%"));
    }

    // Asked for while one runs, a refresh follows it instead of running beside it.
    void refreshesDoNotOverlap() {
        g->IniciarGadget(g.get());
        QVERIFY(g->Atualizando());
        config->FMeta = QStringLiteral("500");
        g->IniciarGadget(g.get());
        QTRY_VERIFY_WITH_TIMEOUT(!g->Atualizando(), 20000);
        QTRY_COMPARE(g->lblPorcGauge->Text(), QStringLiteral("100,00%"));
    }
};

QTEST_MAIN(TstNuvoro)
#include "tst_nuvoro.moc"
