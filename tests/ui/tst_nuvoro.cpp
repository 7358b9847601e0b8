// The sales gadget on an offscreen host window with a fixture database: its layout read from
// the live scene, the dial and thermometer fill, the views, collapse and expand, and refreshes
// that fail, hang on a server that never answers, or come while another runs.

#include "GadgetTeste.h"

#include "common/Registro.h"
#include "gadgets/ClassNuvoro.h"
#include "gadgets/TConexao.h"
#include "gadgets/TConfig.h"
#include "platform/IBQuery.h"
#include "platform/Notificacao.h"
#include "platform/SysUtils.h"
#include "platform/Tray.h"
#include "support/ErpFixture.h"
#include "support/SilentServer.h"
#include "support/TestEnv.h"
#include "support/VendasConfig.h"

#include <QMessageBox>
#include <QPainter>
#include <QRegularExpression>
#include <QThreadPool>
#include <QtTest>

#include <cmath>

namespace {

// Counts how often a message box is shown.
struct ExibicoesDeCaixas : QObject {
    ExibicoesDeCaixas() { qApp->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && qobject_cast<QMessageBox*>(o)) {
            ++vezes;
        }
        return false;
    }
    int vezes = 0;
};

// The refresh's log lines while it lives, as "category level: message".
struct RegistroCapturado {
    RegistroCapturado() {
        linhasAtuais = &linhas;
        anterior = qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext& ctx,
                                             const QString& msg) {
            if (QLatin1String(ctx.category) == QLatin1String("vortena.atualizacao")) {
                linhasAtuais->append(QStringLiteral("%1 %2: %3")
                                         .arg(QLatin1String(ctx.category),
                                              tipo == QtInfoMsg ? QStringLiteral("info")
                                                                : QStringLiteral("aviso"),
                                              msg));
            }
        });
    }
    ~RegistroCapturado() { qInstallMessageHandler(anterior); }
    QStringList linhas;
    QtMessageHandler anterior;
    static inline QStringList* linhasAtuais = nullptr;
};

TConexao& conectaFixture(TConexao& c, const QString& dbPath) {
    c.setConfiguracao(QStringLiteral("L"), QString(), QString(), dbPath, QStringLiteral("SYSDBA"),
                      vtest::localPassword());
    c.conectarOuFalhar();
    return c;
}

// The number the engine gives the next attachment of a database: it counts every attach
// (its own ones too, when it opens the database again).
qint64 numeroDaProximaConexao(const QString& dbPath) {
    TConexao c;
    conectaFixture(c, dbPath);
    plat::TIBQuery q;
    q.setDatabase(c.getBancoDados());
    q.setTransaction(c.getTransaction());
    q.SQL() << QStringLiteral("SELECT CURRENT_CONNECTION AS N FROM RDB$DATABASE");
    q.Open();
    return qint64(q.FieldByName(QStringLiteral("N")).AsFloat()) + 1;
}

// The attachments of a database other than the one that asks and the engine's own, through a
// new connection with the settings of `modelo` (the monitoring tables show a snapshot taken at
// the transaction's start, so each look is a new one).
QList<qint64> conexoesNoBanco(const TConexao& modelo) {
    const std::unique_ptr<TConexao> c = modelo.novaConexao();
    c->conectarOuFalhar();
    plat::TIBQuery q;
    q.setDatabase(c->getBancoDados());
    q.setTransaction(c->getTransaction());
    q.SQL() << QStringLiteral("SELECT MON$ATTACHMENT_ID AS N FROM MON$ATTACHMENTS "
                              "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND "
                              "MON$SYSTEM_FLAG = 0 ORDER BY 1");
    q.Open();
    QList<qint64> ids;
    for (; !q.Eof(); q.Next()) {
        ids << qint64(q.FieldByName(QStringLiteral("N")).AsFloat());
    }
    return ids;
}

// The transactions open on an attachment, seen from another.
int transacoesDaConexao(const TConexao& modelo, qint64 id) {
    const std::unique_ptr<TConexao> c = modelo.novaConexao();
    c->conectarOuFalhar();
    plat::TIBQuery q;
    q.setDatabase(c->getBancoDados());
    q.setTransaction(c->getTransaction());
    q.SQL() << QStringLiteral("SELECT COUNT(*) AS N FROM MON$TRANSACTIONS "
                              "WHERE MON$ATTACHMENT_ID = %1")
                   .arg(id);
    q.Open();
    return int(q.FieldByName(QStringLiteral("N")).AsFloat());
}

QList<qint64> menos(QList<qint64> ids, const QList<qint64>& fora) {
    ids.removeIf([&fora](qint64 id) { return fora.contains(id); });
    return ids;
}

// The freshness line: the tooltip's last, below the pace lines.
QString ultimaLinha(const QString& dica) {
    return dica.section(QLatin1Char('\n'), -1);
}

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

    // The desktop notices the gadget gives, as "title|text"; none reaches a real desktop.
    QStringList avisos;

    // Renders the dial and tells whether a pixel near a point of the dial picture, at this
    // angle (clockwise from straight up) and distance from the needle's pivot, matches.
    template <class Cor>
    bool corNoMostrador(double angulo, double raio, Cor cor) {
        const QRectF area = g->imgGauge->sceneBoundingRect();
        QImage img(area.size().toSize(), QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QPainter p(&img);
        form->cena()->render(&p, QRectF(QPointF(0, 0), area.size()), area);
        p.end();
        const double rad = angulo * M_PI / 180;
        const QPointF ponto = g->imgGauge->mapToScene(
                                  QPointF(74 + raio * std::sin(rad), 76 - raio * std::cos(rad))) -
                              area.topLeft();
        for (int dx = -2; dx <= 2; ++dx) {
            for (int dy = -2; dy <= 2; ++dy) {
                const QPoint q = ponto.toPoint() + QPoint(dx, dy);
                if (img.rect().contains(q) && cor(img.pixelColor(q))) {
                    return true;
                }
            }
        }
        return false;
    }

    void refresh() {
        g->IniciarGadget(g.get());
        QTRY_VERIFY_WITH_TIMEOUT(!g->Atualizando(), 20000);
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void initTestCase() {
        plat::setNotificador([this](const QString&, const QString&, const QString& titulo,
                                    const QString& texto) {
            avisos << titulo + QLatin1Char('|') + texto;
            return true;
        });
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
        avisos.clear();
    }

    void cleanupTestCase() {
        plat::setFixedNow(QDateTime());
        plat::setNotificador({});
    }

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
        // The marker's Y: one unit up from the column's base (113) per percentage point.
        QTest::addColumn<double>("marcaY");
        QTest::addColumn<QString>("metaTexto");
        // The projection, today being 10/03/2026 (the 10th day since the eve of the 1st).
        QTest::addColumn<QString>("tendencia");

        const QString mar1 = QStringLiteral("01/03/2026");
        const QString mar10 = QStringLiteral("10/03/2026");
        QTest::newRow("half the target") << "1000" << mar1 << mar10 << 0.0 << 50.0 << "50,00%"
                                         << "500,00" << 55.0 << 63.0 << "1.000,00" << "500,00";
        QTest::newRow("the target") << "500" << mar1 << mar10 << 100.0 << 100.0 << "100,00%"
                                    << "500,00" << 5.0 << 13.0 << "500,00" << "500,00";
        QTest::newRow("beyond the target")
            << "333,33333333" << mar1 << mar10 << 100.0 << 150.0 << "150,00%"
            << "500,00" << 0.0 << -37.0 << "333,33" // past the tube: kept at the picture's top
            << "500,00";
        QTest::newRow("two decimals")
            << "1094,6188" << mar1 << mar10 << 2 * 45.678 - 100 << 45.678 << "45,68%"
            << "500,00" << 105 - 45.678 << 113 - 45.678 << "1.094,62" << "500,00";
        QTest::newRow("a negative total")
            << "1000" << QStringLiteral("20/03/2026") << QStringLiteral("20/03/2026") << -100.0
            << 0.0 << "-80,00%"
            << "-800,00" << -1.0 << 193.0 << "1.000,00" << "0,00"; // a day still to come
        // The whole month, the return of the 20th in it: -300,00 in 10 of its 31 days.
        QTest::newRow("the month, projected")
            << "1000" << mar1 << QStringLiteral("31/03/2026") << -100.0 << 0.0 << "-30,00%"
            << "-300,00" << 135.0 << 143.0 << "1.000,00" << "-930,00";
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
        QFETCH(double, marcaY);
        QFETCH(QString, metaTexto);
        QFETCH(QString, tendencia);
        config->FMeta = meta;
        config->FDataInicial = dataIni;
        config->FDataFinal = dataFim;
        config->FPeriodo = dataIni == dataFim ? QStringLiteral("0") : QStringLiteral("1");
        refresh();

        QVERIFY(qAbs(g->lnPonteiro->RotationAngle() - angulo) < 1e-3);
        QVERIFY(qAbs(g->rtgTerm->Width() - coluna) < 1e-3);
        QVERIFY2(qAbs(g->lnTerm->Y() - marcaY) < 1e-3, qPrintable(QString::number(g->lnTerm->Y())));
        if (rotuloY < 0) {
            rotuloY = g->imgTermometro->Height() - g->lblPorcTerm->Height();
        }
        QVERIFY2(qAbs(g->lblPorcTerm->Y() - rotuloY) < 1e-3,
                 qPrintable(QString::number(g->lblPorcTerm->Y())));
        QCOMPARE(g->lblPorcGauge->Text(), porc);
        QCOMPARE(g->lblPorcTerm->Text(), porc);
        QCOMPARE(g->lblVendasGauge->Text(), vendas);
        QCOMPARE(g->lblValorVenda->Text(), vendas);
        QCOMPARE(g->lblMeta->Text(), metaTexto);
        QCOMPARE(g->lblMetaGauge->Text(), metaTexto);
        QCOMPARE(g->lblTendencia->Text(), tendencia);
        QCOMPARE(g->lblTendenciaGauge->Text(), tendencia);
        QCOMPARE(g->lblPeriodoGauge2->Text(), dataIni + QStringLiteral(" a ") + dataFim);
        QCOMPARE(g->lblPeriodoGauge->Text(), QString());
    }

    // Today's target on both views, and the figures a manager acts on in the tooltip above
    // the freshness line: March, the 10th, 500 sold against 1000.
    void paceMarkAndTooltip() {
        config->FDevolucoes = QStringLiteral("0");
        config->FDataFinal = QStringLiteral("31/03/2026");
        config->FTransparencia = QStringLiteral("100");
        refresh();
        const double hoje = 200.0 * 10 / 31 - 100; // 10 of 31 days gone
        QVERIFY(g->rtgRitmoGauge->isVisible());
        QVERIFY(qAbs(g->rtgRitmoGauge->RotationAngle() - hoje) < 1e-9);
        QVERIFY(qAbs(g->rtgRitmoTermo->Y() + 2 - (113 - 1000.0 / 31)) < 1e-9);
        QCOMPARE(g->imgGauge->toolTip(),
                 QStringLiteral("Acima do ritmo\nMeta até hoje: R$ 322,58\n"
                                "Falta R$ 500,00 para a meta\n"
                                "R$ 22,73 por dia até o fim do período\nAtualizado às 12:00"));
        QCOMPARE(g->rtgSecundario->toolTip(), g->imgGauge->toolTip());

        // On the mark exactly: the needle still shows in full, red to its tip, and the white
        // mark beyond it.
        config->FMeta = QStringLiteral("1550");
        refresh();
        QVERIFY(qAbs(g->lnPonteiro->RotationAngle() - hoje) < 1e-9);
        QVERIFY(g->imgGauge->toolTip().startsWith(QStringLiteral("No ritmo\n")));
        const auto vermelho = [](const QColor& c) {
            return c.red() > 180 && c.green() < 80 && c.blue() < 80;
        };
        const auto branco = [](const QColor& c) {
            return c.red() > 220 && c.green() > 220 && c.blue() > 220;
        };
        for (const double raio : {20.0, 40.0, 58.0}) {
            QVERIFY2(corNoMostrador(hoje, raio, vermelho), qPrintable(QString::number(raio)));
        }
        QVERIFY(corNoMostrador(hoje, 68, branco));
        QVERIFY(!corNoMostrador(hoje + 30, 68, branco)); // only where the mark is

        // Selling days: Monday to Saturday, 8 of 26 gone, 19 ahead (today included).
        config->FMeta = QStringLiteral("1000");
        config->FDiasVenda = QStringLiteral("|1|2|3|4|5|6|");
        refresh();
        QVERIFY(qAbs(g->rtgRitmoGauge->RotationAngle() - (200.0 * 8 / 26 - 100)) < 1e-9);
        QVERIFY(g->imgGauge->toolTip().contains(
            QStringLiteral("R$ 26,32 por dia até o fim do período")));
        QVERIFY(qAbs(g->Tendencia - 500.0 * 26 / 8) < 1e-9);

        // No target, no mark and no pace: the freshness line alone.
        config->FMeta = QStringLiteral("0");
        refresh();
        QVERIFY(!g->rtgRitmoGauge->isVisible());
        QVERIFY(!g->rtgRitmoTermo->isVisible());
        QCOMPARE(g->imgGauge->toolTip(), QStringLiteral("Atualizado às 12:00"));
    }

    // The notice when the target is reached: once per period and target, not again after a
    // restart in the same period, never with the option off; the shared file untouched.
    void targetReachedNoticeOnce() {
        const QByteArray compartilhado = env->readConfig();
        config->FDevolucoes = QStringLiteral("0");
        config->FMeta = QStringLiteral("400");
        refresh();
        QCOMPARE(avisos, QStringList{QStringLiteral("Nuvoro|Meta atingida: 125,0 % — R$ 500,00")});
        refresh();
        QCOMPARE(avisos.size(), 1);

        // A restart in the same period.
        g.reset();
        g = std::make_unique<TNuvoro>(form.get());
        g->setConfig(config.get());
        g->setConexao(conexao.get());
        refresh();
        QCOMPARE(avisos.size(), 1);

        // Turned off, a new target is not told; turned on again, it is, once.
        config->FMeta = QStringLiteral("450");
        config->FAvisoMeta = QStringLiteral("0");
        refresh();
        QCOMPARE(avisos.size(), 1);
        config->FAvisoMeta = QStringLiteral("1");
        refresh();
        refresh();
        QCOMPARE(avisos.size(), 2);
        QVERIFY(avisos.last().endsWith(QStringLiteral("111,1 % — R$ 500,00")));

        // Not reached: nothing.
        config->FMeta = QStringLiteral("600");
        refresh();
        QCOMPARE(avisos.size(), 2);
        QCOMPARE(env->readConfig(), compartilhado);
        QVERIFY(QFile::exists(env->stateDir() + QStringLiteral("/vortena/metas-atingidas")));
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

    // A refresh with a branch attaches once: the branch name is read on the refresh's own
    // connection, so a server pays one login (and its password handshake) per refresh. A local
    // database is detached again after every refresh, good or failed.
    void oneAttachPerRefresh() {
        config->FEmpresa = QStringLiteral("07");
        // Held open meanwhile, so the engine keeps the database open and counts only ours.
        TConexao aberta;
        conectaFixture(aberta, dbPath);
        const QList<qint64> antes = conexoesNoBanco(*conexao);
        const qint64 proxima = numeroDaProximaConexao(dbPath);
        refresh();
        QCOMPARE(g->lblNomeFilialGau->Text(), QStringLiteral("Loja Sete"));
        QCOMPARE(g->lblVendasGauge->Text(), QStringLiteral("500,00"));
        QCOMPARE(numeroDaProximaConexao(dbPath), proxima + 2); // the refresh's and the probe's
        QCOMPARE(conexoesNoBanco(*conexao), antes);
        config->FDataInicial = QStringLiteral("31/02/2026");
        refresh();
        QVERIFY(g->AvisoAberto());
        QCOMPARE(conexoesNoBanco(*conexao), antes);
    }

    // Against a server, a good refresh keeps its connection attached with no transaction
    // open, and the next refresh works on it in a new transaction: no new login, and an order
    // entered between the two counts (a fresh snapshot), the branch name read on it too. Any
    // failed refresh lets it go (a failure of the statement on it is reported as ever), as do
    // settings that name another database and the end of the gadget. A kept connection that
    // the server closed meanwhile is no outage: the refresh attaches anew, nothing reported.
    void remoteKeepsItsConnection() {
        const auto server = vtest::loopbackServer();
        if (!server) {
            QSKIP("VORTENA_FB_HOST is not set: no loopback server");
        }
        vtest::TempDbDir pasta(true);
        const QString caminho = pasta.freshPath();
        vtest::ErpFixture db(server->databaseName(caminho), QStringLiteral("SYSDBA"),
                             server->password);
        db.addOperacao(QStringLiteral("5102"), QStringLiteral("S"), QStringLiteral("N"));
        db.addFilial(QStringLiteral("07"), QStringLiteral("Loja Sete"));
        vtest::Pedido p;
        p.codEmpresa = QStringLiteral("07");
        p.dataPedido = QDate(2026, 3, 2);
        p.totalPedido = 500;
        db.addPedido(p);
        const QString hostPorta = QStringLiteral("%1/%2").arg(server->host).arg(server->port);
        conexao->setConfiguracao(QStringLiteral("R"), QStringLiteral("0"), hostPorta, caminho,
                                 QStringLiteral("SYSDBA"), server->password);
        // The gadget goes (and detaches) before the databases are dropped.
        const auto semGadget = qScopeGuard([this] {
            g.reset();
            TNuvoro::poolAtualizacao().waitForDone();
        });
        const QList<qint64> doTeste = conexoesNoBanco(*conexao); // the fixture's
        const auto doGadget = [&] { return menos(conexoesNoBanco(*conexao), doTeste); };
        config->FEmpresa = QStringLiteral("07");
        RegistroCapturado registro;
        ExibicoesDeCaixas exibicoes;

        refresh();
        QCOMPARE(g->lblVendasGauge->Text(), QStringLiteral("500,00"));
        const QList<qint64> primeira = doGadget();
        QCOMPARE(primeira.size(), 1);
        QCOMPARE(transacoesDaConexao(*conexao, primeira[0]), 0);

        p.totalPedido = 250;
        db.addPedido(p);
        db.execute(QStringLiteral("UPDATE FILIAIS SET NOMEEMPRESA = 'Loja 7' "
                                  "WHERE CODEMPRESA = '07'"));
        const qint64 proxima = numeroDaProximaConexao(server->databaseName(caminho));
        refresh();
        QCOMPARE(g->lblVendasGauge->Text(), QStringLiteral("750,00"));
        QCOMPARE(g->lblNomeFilialGau->Text(), QStringLiteral("Loja 7"));
        // Only the look at the number attached meanwhile: the refresh did not.
        QCOMPARE(numeroDaProximaConexao(server->databaseName(caminho)), proxima + 1);
        QCOMPARE(doGadget(), primeira);
        QCOMPARE(transacoesDaConexao(*conexao, primeira[0]), 0);
        QVERIFY(registro.linhas.isEmpty());

        // Closed by the server (as an administrator, a restart or an idle limit would).
        db.execute(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1")
                       .arg(primeira[0]));
        QTRY_VERIFY(doGadget().isEmpty());
        p.totalPedido = 100;
        db.addPedido(p);
        refresh();
        QCOMPARE(g->lblVendasGauge->Text(), QStringLiteral("850,00"));
        QVERIFY2(registro.linhas.isEmpty(), qPrintable(registro.linhas.join(u'\n')));
        QCOMPARE(exibicoes.vezes, 0);
        QVERIFY(!g->imgVelhoGauge->isVisible());
        const QList<qint64> segunda = doGadget();
        QCOMPARE(segunda.size(), 1);
        QVERIFY(segunda != primeira);

        // The statement refused on the kept connection (a branch code longer than the
        // column): reported as ever, and the connection goes with the failed refresh.
        config->FEmpresa = QStringLiteral("0123456789");
        refresh();
        QCOMPARE(exibicoes.vezes, 1);
        QVERIFY2(g->AvisoAberto() && g->AvisoAberto()->text().startsWith(
                                         QStringLiteral("Erro do banco de dados ao ler")),
                 qPrintable(g->AvisoAberto() ? g->AvisoAberto()->text() : QString()));
        QTRY_VERIFY(doGadget().isEmpty());
        config->FEmpresa = QStringLiteral("07");
        refresh();
        QVERIFY(!g->AvisoAberto());
        const QList<qint64> terceira = doGadget();
        QCOMPARE(terceira.size(), 1);
        QVERIFY(terceira != segunda);

        // A setting the worker cannot convert fails the refresh too.
        const QString dataInicial = config->FDataInicial;
        config->FDataInicial = QStringLiteral("31/02/2026");
        refresh();
        QVERIFY(g->AvisoAberto());
        QTRY_VERIFY(doGadget().isEmpty());
        config->FDataInicial = dataInicial;
        refresh();
        QCOMPARE(doGadget().size(), 1);

        // Idle longer than a connection can be trusted to: the next refresh attaches anew and
        // the old one goes.
        const QList<qint64> quarta = doGadget();
        g->setOciosidadeMaxima(std::chrono::milliseconds(0));
        refresh();
        QVERIFY(!g->AvisoAberto());
        QTRY_COMPARE(doGadget().size(), 1);
        QVERIFY(doGadget() != quarta);
        g->setOciosidadeMaxima(TNuvoro::kOciosidadeMaxima);

        // Settings that name another database: the kept connection goes, the new one is there.
        const QString outroCaminho = pasta.freshPath();
        vtest::ErpFixture outro(server->databaseName(outroCaminho), QStringLiteral("SYSDBA"),
                                server->password);
        const std::unique_ptr<TConexao> modeloPrimeiro = conexao->novaConexao();
        conexao->setConfiguracao(QStringLiteral("R"), QStringLiteral("0"), hostPorta,
                                 outroCaminho, QStringLiteral("SYSDBA"), server->password);
        const QList<qint64> doTesteOutro = conexoesNoBanco(*conexao);
        refresh();
        QCOMPARE(g->lblVendasGauge->Text(), QStringLiteral("0,00"));
        QTRY_VERIFY(menos(conexoesNoBanco(*modeloPrimeiro), doTeste).isEmpty());
        QCOMPARE(menos(conexoesNoBanco(*conexao), doTesteOutro).size(), 1);

        // The end of the gadget.
        g.reset();
        QTRY_VERIFY(menos(conexoesNoBanco(*conexao), doTesteOutro).isEmpty());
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

    // An outage: the first failed refresh shows one box, not modal, with the client's reason;
    // the figures keep their values, dimmed, with the stale mark, and the tooltips and the
    // tray tip say since when and why. Later failures add no box; the first good refresh
    // closes it and takes the mark away. Each failure and the recovery are logged, with their
    // category and the time, never the password.
    void outageReportedOnce() {
        conexao->setConfiguracao(QStringLiteral("L"), QString(), QString(), dbPath,
                                 QStringLiteral("SYSDBA"), QStringLiteral("s3nh4-Secreta"));
        RegistroCapturado registro;
        refresh();
        QCOMPARE(g->lblVendasGauge->Text(), QStringLiteral("500,00"));
        QCOMPARE(ultimaLinha(g->rtgPrincipal->toolTip()), QStringLiteral("Atualizado às 12:00"));
        QVERIFY(!g->imgVelhoGauge->isVisible());
        QCOMPARE(g->lblVendasGauge->opacity(), 1.0);
        // Nothing of the database stays attached between refreshes.
        QVERIFY(!conexao->conectado());

        const QString elsewhere = dbPath + QStringLiteral(".away");
        QVERIFY(QFile::rename(dbPath, elsewhere));
        const auto devolve = qScopeGuard([&] { QFile::rename(elsewhere, dbPath); });
        config->FMeta = QStringLiteral("500");
        ExibicoesDeCaixas exibicoes;
        for (int minuto : {5, 6, 7}) {
            plat::setFixedNow(QDateTime(QDate(2026, 3, 10), QTime(12, minuto)));
            refresh();
        }
        QCOMPARE(exibicoes.vezes, 1);
        QMessageBox* caixa = g->AvisoAberto();
        QVERIFY(caixa);
        QVERIFY(!caixa->isModal());
        QVERIFY2(caixa->text().startsWith(QStringLiteral(
                     "Sem conexão com o banco de dados. Os valores mostrados são os da última "
                     "atualização.\n\nMotivo: I/O error")),
                 qPrintable(caixa->text()));
        QVERIFY(caixa->text().contains(QStringLiteral("No such file")));

        QCOMPARE(g->lblVendasGauge->Text(), QStringLiteral("500,00"));
        QCOMPARE(g->lblPorcGauge->Text(), QStringLiteral("50,00%"));
        QCOMPARE(g->lblMetaGauge->Text(), QStringLiteral("1.000,00"));
        QCOMPARE(g->lblVendasGauge->opacity(), 0.4);
        QCOMPARE(g->lblPorcGauge->opacity(), 0.4);
        QCOMPARE(g->lblMetaGauge->opacity(), 1.0);
        QVERIFY(g->imgVelhoGauge->isVisible());
        const QString dica = g->imgGauge->toolTip().section(QStringLiteral("\nSem conexão"), 1);
        QVERIFY2(dica.startsWith(QStringLiteral(" desde 12:05: I/O error")),
                 qPrintable(g->imgGauge->toolTip()));
        QCOMPARE(g->rtgPrincipal->toolTip(), g->imgGauge->toolTip());
        QCOMPARE(plat::tray::tip(), QStringLiteral("Nuvoro\nVendas: 500,00 (50,00% da meta)\nSem conexão") + dica);

        QVERIFY(QFile::rename(elsewhere, dbPath));
        plat::setFixedNow(QDateTime(QDate(2026, 3, 10), QTime(12, 8)));
        refresh();
        QVERIFY(!g->AvisoAberto());
        QCOMPARE(exibicoes.vezes, 1);
        QCOMPARE(g->lblPorcGauge->Text(), QStringLiteral("100,00%"));
        QCOMPARE(g->lblVendasGauge->opacity(), 1.0);
        QVERIFY(!g->imgVelhoGauge->isVisible());
        QCOMPARE(ultimaLinha(g->rtgPrincipal->toolTip()), QStringLiteral("Atualizado às 12:08"));
        QCOMPARE(plat::tray::tip(),
                 QStringLiteral("Nuvoro\nVendas: 500,00 (100,00% da meta)\nAtualizado às 12:08"));

        // Two periods (1 minute each) without a good refresh: stale by age alone.
        plat::setFixedNow(QDateTime(QDate(2026, 3, 10), QTime(12, 10, 1)));
        g->MostraFrescor();
        QVERIFY(g->imgVelhoGauge->isVisible());
        QCOMPARE(ultimaLinha(g->rtgPrincipal->toolTip()),
                 QStringLiteral("Sem atualização desde 12:08"));
        plat::setFixedNow(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));

        QCOMPARE(registro.linhas.size(), 4);
        for (int i = 0; i < 3; ++i) {
            QVERIFY2(registro.linhas[i].startsWith(QStringLiteral(
                         "vortena.atualizacao aviso: a atualização falhou (Sem conexão): I/O")),
                     qPrintable(registro.linhas[i]));
        }
        QCOMPARE(registro.linhas[3],
                 QStringLiteral("vortena.atualizacao info: a atualização voltou a funcionar "
                                "(Sem conexão desde 12:05)"));
        QVERIFY(!registro.linhas.join(u'\n').contains(QStringLiteral("s3nh4")));
        // On standard error each line starts with the date and time.
        InstalaFormatoRegistro();
        const QString formatada = qFormatLogMessage(QtWarningMsg, QMessageLogContext(), "x");
        qSetMessagePattern(QString());
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d "))
                     .match(formatada)
                     .hasMatch(),
                 qPrintable(formatada));
    }

    // A setting that does not convert is named in one box, at the refresh that finds it; the
    // pointer leaving the gadget takes it as fully opaque and adds no box.
    void badSettingNamedOnce() {
        refresh();
        config->FTransparencia = QStringLiteral("abc");
        ExibicoesDeCaixas exibicoes;
        refresh();
        g->RFecharMouseEnter(g->imgGauge);
        g->RFecharMouseLeave(g->imgGauge);
        refresh();
        QCOMPARE(exibicoes.vezes, 1);
        QVERIFY(g->AvisoAberto());
        QVERIFY2(g->AvisoAberto()->text().contains(
                     QStringLiteral("O valor 'abc' de Transparencia não é um número inteiro")),
                 qPrintable(g->AvisoAberto()->text()));
        QCOMPARE(g->imgGauge->opacity(), 1.0);
        QVERIFY(g->imgVelhoGauge->isVisible());

        // A different failure gets its own box.
        config->FTransparencia = QStringLiteral("80");
        config->FMeta = QStringLiteral("1.5");
        refresh();
        QCOMPARE(exibicoes.vezes, 2);
        QVERIFY(g->AvisoAberto()->text().contains(
            QStringLiteral("O valor '1.5' de Meta não é um número")));
        config->FMeta = QStringLiteral("1000");
        refresh();
        QVERIFY(!g->AvisoAberto());
        QVERIFY(!g->imgVelhoGauge->isVisible());
    }

    // Asked for while one runs, a refresh follows it instead of running beside it.
    // A refresh that waits for a database past its bound counts as failed: reported as any
    // failed refresh, the figures kept; the next refresh opens a connection of its own and
    // works while the first still waits.
    void hungRefreshCountsAsFailed() {
        refresh();
        QCOMPARE(g->lblVendasGauge->Text(), QStringLiteral("500,00"));

        vtest::SilentServer mudo;
        conexao->setConfiguracao(QStringLiteral("R"), QStringLiteral("0"), mudo.hostAndPort(),
                                 QStringLiteral("/srv/erp.fdb"), QStringLiteral("SYSDBA"),
                                 QStringLiteral("x"));
        g->setLimiteAtualizacao(std::chrono::milliseconds(1000));
        config->FMeta = QStringLiteral("500");
        g->IniciarGadget(g.get());
        QVERIFY(mudo.waitForConnections(1, 5000));
        QTRY_VERIFY_WITH_TIMEOUT(g->AvisoAberto(), 5000);
        const QString texto = g->AvisoAberto()->text();
        QVERIFY2(texto.startsWith(QStringLiteral("O banco de dados não respondeu.")) &&
                     texto.contains(QStringLiteral("nenhuma resposta em 1 s")),
                 qPrintable(texto));
        QVERIFY(!g->Atualizando());
        QCOMPARE(g->lblVendasGauge->Text(), QStringLiteral("500,00"));
        QCOMPARE(g->lblPorcGauge->Text(), QStringLiteral("50,00%"));

        conexao->setConfiguracao(QStringLiteral("L"), QString(), QString(), dbPath,
                                 QStringLiteral("SYSDBA"), QStringLiteral("x"));
        refresh();
        QCOMPARE(g->lblPorcGauge->Text(), QStringLiteral("100,00%"));
        QVERIFY(!g->AvisoAberto()); // a good refresh closes the report
        g->setLimiteAtualizacao(TNuvoro::kLimiteAtualizacao);
    }

    void refreshesDoNotOverlap() {
        g->IniciarGadget(g.get());
        QVERIFY(g->Atualizando());
        config->FMeta = QStringLiteral("500");
        g->IniciarGadget(g.get());
        QTRY_VERIFY_WITH_TIMEOUT(!g->Atualizando(), 20000);
        QTRY_COMPARE(g->lblPorcGauge->Text(), QStringLiteral("100,00%"));
    }

    // A server that takes the connection and never answers: the start returns at once, the
    // figures stay while the refresh waits, and the refreshes asked for meanwhile run one at
    // a time, all of them folded into one follow-up.
    void refreshAgainstASilentServer() {
        refresh();
        QCOMPARE(g->lblVendasGauge->Text(), QStringLiteral("500,00"));

        vtest::SilentServer server;
        QVERIFY(server.port() != 0);
        conexao->setConfiguracao(QStringLiteral("R"), QStringLiteral("0"), server.hostAndPort(),
                                 QStringLiteral("/srv/erp.fdb"), QStringLiteral("SYSDBA"),
                                 QStringLiteral("x"));
        conexao->setLimites(1, 1, std::chrono::milliseconds(1500));

        // How many connections one refresh makes before it gives up.
        g->IniciarGadget(g.get());
        QVERIFY(server.waitForConnections(1, 5000));
        QVERIFY(g->Atualizando()); // the start did not wait for the answer
        QCOMPARE(g->lblVendasGauge->Text(), QStringLiteral("500,00"));
        QTRY_VERIFY_WITH_TIMEOUT(!g->Atualizando(), 20000);
        QTest::qWait(200);
        const int porAtualizacao = server.connectionCount();

        // Three asked for in a row, while the database work runs on a worker thread: never
        // two workers at once.
        int maisAtivos = 0;
        QTimer amostra;
        QObject::connect(&amostra, &QTimer::timeout, &amostra, [&maisAtivos] {
            maisAtivos = std::max(maisAtivos, TNuvoro::poolAtualizacao().activeThreadCount());
        });
        amostra.start(5);
        for (int i = 0; i < 3; ++i) {
            g->IniciarGadget(g.get());
        }
        QVERIFY(server.waitForConnections(porAtualizacao + 1, 5000));
        QCOMPARE(g->lblVendasGauge->Text(), QStringLiteral("500,00"));
        QTRY_VERIFY_WITH_TIMEOUT(!g->Atualizando(), 20000);
        QTest::qWait(300);
        amostra.stop();
        QCOMPARE(maisAtivos, 1);
        // The first and one follow-up.
        QCOMPARE(server.connectionCount(), 3 * porAtualizacao);
        QCOMPARE(g->lblVendasGauge->Text(), QStringLiteral("500,00"));
    }
};

QTEST_MAIN(TstNuvoro)
#include "tst_nuvoro.moc"
