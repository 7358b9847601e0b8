// The sales total on a fixture database: every filter, the rows that never count, and the
// projection on a fixed clock; once through the loopback server.

#include "common/UFuncoesVariaveis.h"
#include "gadgets/ClassNuvoroVendas.h"
#include "gadgets/TConexao.h"
#include "gadgets/TConfig.h"
#include "platform/SysUtils.h"
#include "support/ErpFixture.h"
#include "support/VendasConfig.h"

#include <QtTest>

#include <memory>

using vtest::Pedido;

namespace {

// Every fixture date falls in March 2026, the month of the fixed clock set in initTestCase.
QDate mar(int day) {
    return QDate(2026, 3, day);
}

// Builds an order row. A missing fatura leaves the invoice date empty, and a missing faturado
// stores the flag as NULL.
Pedido pedido(const char* empresa, QDate data, std::optional<QDate> fatura, double total,
              const char* oper, std::optional<QString> faturado, const char* tipoVenda,
              const char* tipoPedido) {
    Pedido p;
    p.codEmpresa = QLatin1String(empresa);
    p.dataPedido = data;
    p.dataFatura = fatura;
    p.totalPedido = total;
    p.codOper = QLatin1String(oper);
    p.faturado = faturado;
    p.codTVenda = QLatin1String(tipoVenda);
    p.tipoPedido = QLatin1String(tipoPedido);
    return p;
}

// The orders every case reads, March 2026 unless noted.
void preencher(vtest::ErpFixture& db) {
    // Orders under operation 5910, neither sale nor return, must never reach any total. The 60 on
    // 24 March shows up in no expected figure.
    db.addOperacao(QStringLiteral("5102"), QStringLiteral("S"), QStringLiteral("N")); // sale
    db.addOperacao(QStringLiteral("1202"), QStringLiteral("N"), QStringLiteral("S")); // return
    db.addOperacao(QStringLiteral("5910"), QStringLiteral("N"), QStringLiteral("N")); // neither
    db.addFilial(QStringLiteral("01"), QStringLiteral("Matriz"));
    db.addFilial(QStringLiteral("02"), QStringLiteral("Filial Norte"));
    db.addFilial(QStringLiteral("003"), QStringLiteral("Filial Três"));

    const QString S = QStringLiteral("S");
    Pedido p;
    // The default total of 795 comes from three order-dated, invoiced March sales of branches 01
    // and 02. They count as 100, 200 + 10 freight and 400 + 5 freight. The 80 of branch 003 makes
    // up the rest.
    db.addPedido(pedido("01", mar(5), mar(6), 100, "5102", S, "0001", "51"));
    p = pedido("01", mar(10), mar(10), 200, "5102", S, "0002", "55");
    p.descontoTroca = 20;
    p.frete = 10;
    p.tipoFrete = QStringLiteral("2");
    db.addPedido(p);
    db.addPedido(
        pedido("02", mar(12), std::nullopt, 300, "5102", QStringLiteral("N"), "0001", "56"));
    p = pedido("02", mar(15), QDate(2026, 4, 2), 400, "5102", S, "0001", "65");
    p.descontoTroca = 40;
    p.frete = 5;
    p.tipoFrete = QStringLiteral("2");
    db.addPedido(p);
    // A return whose freight is of type 2: its total is subtracted, its freight still added.
    p = pedido("01", mar(20), mar(20), 50, "1202", S, "0001", "51");
    p.frete = 7;
    p.tipoFrete = QStringLiteral("2");
    db.addPedido(p);
    // A return of a point-of-sale order: never taken in.
    db.addPedido(pedido("01", mar(21), mar(21), 30, "1202", S, "0001", "55"));
    // Cancelled ('X') and flagless (NULL) orders never count.
    db.addPedido(pedido("01", mar(22), mar(22), 1000, "5102", QStringLiteral("X"), "0001", "51"));
    db.addPedido(pedido("01", mar(23), mar(23), 700, "5102", std::nullopt, "0001", "51"));
    db.addPedido(pedido("01", mar(24), mar(24), 60, "5910", S, "0001", "51"));
    db.addPedido(pedido("003", mar(25), mar(25), 80, "5102", S, "0003", "51"));
    // Ordered in February, invoiced in March.
    db.addPedido(pedido("01", QDate(2026, 2, 28), mar(1), 90, "5102", S, "0001", "51"));
}

} // namespace

class TstVendas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Fixes the date formats to pt_BR, so settings such as 31/03/2026 convert. Fixes the clock at
    // noon on 10 March 2026, so the projection is predictable. Then builds the shared database and
    // a local ("L") connection to it.
    void initTestCase() {
        plat::setFormatSettings(plat::TFormatSettings::forLocale(QStringLiteral("pt_BR")));
        plat::setFixedNow(QDateTime(mar(10), QTime(12, 0)));
        QVERIFY(m_dir.isValid());
        m_db = std::make_unique<vtest::ErpFixture>(m_dir.freshPath());
        preencher(*m_db);
        m_conexao.setConfiguracao(QStringLiteral("L"), QString(), QString(), m_db->databaseName(),
                                  QStringLiteral("SYSDBA"), QStringLiteral("x"));
        QVERIFY(m_conexao.conectarBanco());
    }

    void total_data() {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<double>("total");

        // Each row applies its settings on top of the defaults from configVendas. The totals
        // follow from the orders in preencher.
        QTest::newRow("invoiced sales, freight of type 2") << QStringList{} << 795.0;
        // Exchanges subtract the descontoTroca amounts: 795 - 20 - 40 = 735.
        QTest::newRow("exchanges deducted") << QStringList{"Trocas=1"} << 735.0;
        QTest::newRow("not invoiced only") << QStringList{"Pedidos=1"} << 300.0;
        QTest::newRow("all orders") << QStringList{"Pedidos=2"} << 1095.0;
        // The type-51 return takes off 50 but adds its type-2 freight of 7: 795 - 50 + 7 = 752.
        QTest::newRow("returns taken in") << QStringList{"Devolucoes=1"} << 752.0;
        QTest::newRow("returns and exchanges, all orders")
            << QStringList{"Devolucoes=1", "Trocas=1", "Pedidos=2"} << 992.0;
        QTest::newRow("branch 01") << QStringList{"Empresa=01"} << 310.0;
        QTest::newRow("branch 02") << QStringList{"Empresa=02"} << 405.0;
        QTest::newRow("three-character branch") << QStringList{"Empresa=003"} << 80.0;
        QTest::newRow("unknown branch") << QStringList{"Empresa=99"} << 0.0;
        QTest::newRow("sale type") << QStringList{"TipoVenda=0002"} << 210.0;
        QTest::newRow("empty sale type") << QStringList{"TipoVenda="} << 0.0;
        // The quotes are matched as part of a literal sale type, which no order has, so the total
        // stays 0.
        QTest::newRow("sale type is never SQL") << QStringList{"TipoVenda=0001' OR '1'='1"} << 0.0;
        QTest::newRow("one order type") << QStringList{"TiposPedido=|51|"} << 180.0;
        QTest::newRow("two order types") << QStringList{"TiposPedido=|55|65|"} << 615.0;
        QTest::newRow("all order types") << QStringList{"TiposPedido=|51|55|56|65|"} << 795.0;
        // By invoicing date, the 400 invoiced in April drops out and the February order invoiced
        // on 1 March comes in: 100 + 210 + 80 + 90 = 480.
        QTest::newRow("by invoicing date") << QStringList{"FiltroData=1"} << 480.0;
        QTest::newRow("period without orders")
            << QStringList{"DataInicial=01/01/2025", "DataFinal=31/01/2025"} << 0.0;
        QTest::newRow("more returns than sales")
            << QStringList{"Devolucoes=1", "DataInicial=20/03/2026", "DataFinal=21/03/2026"}
            << -43.0;
    }

    void total() {
        QFETCH(QStringList, settings);
        QFETCH(double, total);
        TConfig c = vtest::configVendas();
        vtest::aplicar(c, settings);
        // A fresh object per row, so no total from an earlier row can carry over.
        TVendasNuvoro vendas;
        vendas.setConfig(&c);
        vendas.setConexao(&m_conexao);
        vendas.ValorDasVendas();
        QCOMPARE(vendas.ValorQry, total);
    }

    void projectionOnTheFixedClock() {
        TConfig c = vtest::configVendas();
        TVendasNuvoro vendas;
        vendas.setConfig(&c);
        vendas.setConexao(&m_conexao);
        vendas.ValorDasVendas();
        // Ten days of March have elapsed on the fixed clock, so 795 / 10 per day over 31 days
        // gives 2464.5.
        QCOMPARE(vendas.Tendencia, 31 * (795.0 / 10));

        // The same vendas object sees the changed settings through the pointer passed to
        // setConfig. A past, empty period then projects 0.
        c.FDataInicial = QStringLiteral("01/01/2025");
        c.FDataFinal = QStringLiteral("31/01/2025");
        vendas.ValorDasVendas();
        QCOMPARE(vendas.ValorQry, 0.0);
        QCOMPARE(vendas.Tendencia, 0.0);
    }

    void failedRunKeepsTheLastProjection() {
        TConfig c = vtest::configVendas();
        TVendasNuvoro vendas;
        vendas.setConfig(&c);
        vendas.setConexao(&m_conexao);
        vendas.ValorDasVendas();
        const double antes = vendas.Tendencia;
        c.FDataFinal = QStringLiteral("31-03-2026");
        // An unconvertible date raises EConvertError. ValorQry is reset to 0, but Tendencia keeps
        // the value of the last successful run.
        QVERIFY_THROWS_EXCEPTION(plat::EConvertError, vendas.ValorDasVendas());
        QCOMPARE(vendas.ValorQry, 0.0);
        QCOMPARE(vendas.Tendencia, antes);
        c.FDataFinal = QStringLiteral("31/03/2026");
        c.FFiltroData = QStringLiteral("7"); // no date column: the database refuses
        // The database error, EIBError, leaves the projection untouched as well.
        QVERIFY_THROWS_EXCEPTION(plat::EIBError, vendas.ValorDasVendas());
        QCOMPARE(vendas.Tendencia, antes);
    }

    void branchNames() {
        QCOMPARE(NomeFilialNaConexao(m_conexao, QStringLiteral("003")),
                 QStringLiteral("Filial Três"));
        // An unknown branch code gives an empty name rather than an error.
        QCOMPARE(NomeFilialNaConexao(m_conexao, QStringLiteral("77")), QString());
    }

    void throughTheLoopbackServer() {
        const auto server = vtest::loopbackServer();
        if (!server) {
            // The remote case needs a running server, so the test is skipped when no host is
            // configured.
            QSKIP("no loopback server (VORTENA_FB_HOST unset)");
        }
        vtest::TempDbDir dir(true);
        const QString path = dir.freshPath();
        vtest::ErpFixture remote(server->databaseName(path), QStringLiteral("SYSDBA"),
                                 server->password);
        preencher(remote);
        TConexao conexao;
        // Remote mode ("R") takes the server as "host/port" and the database path on that server.
        conexao.setConfiguracao(QStringLiteral("R"), QStringLiteral("0"),
                                QStringLiteral("%1/%2").arg(server->host).arg(server->port), path,
                                QStringLiteral("SYSDBA"), server->password);
        QVERIFY(conexao.conectarBanco());
        TConfig c = vtest::configVendas();
        c.FTrocas = QStringLiteral("1");
        TVendasNuvoro vendas;
        vendas.setConfig(&c);
        vendas.setConexao(&conexao);
        vendas.ValorDasVendas();
        // The same fixture and settings as "exchanges deducted" must give the same 735 over the
        // network.
        QCOMPARE(vendas.ValorQry, 735.0);
    }

    // Clears the fixed clock set in initTestCase.
    void cleanupTestCase() { plat::setFixedNow(QDateTime()); }

private:
    vtest::TempDbDir m_dir;
    // Keeps the fixture alive for the whole run, since m_conexao and every test read from its
    // database.
    std::unique_ptr<vtest::ErpFixture> m_db;
    // The local connection shared by all tests except the loopback one, which opens its own.
    TConexao m_conexao;
};

QTEST_GUILESS_MAIN(TstVendas)
#include "tst_vendas.moc"
