// The sales statement built from the settings, and the projection on a fixed clock.

#include "gadgets/ClassNuvoroVendas.h"
#include "gadgets/TConfig.h"
#include "platform/SysUtils.h"
#include "support/VendasConfig.h"

#include <QtTest>

namespace {

// Yields n spaces; the statement pieces are compared character for character, so the padding
// inside and after each fragment has to match exactly.
QString blanks(int n) {
    return QString(n, u' ');
}

// Line 1 of the statement, put together from its pieces as the ERP's report tools know it.
QString primeiraLinha(const QString& data, bool trocas) {
    // The total subtracts the exchange discount only when trocas is true; COALESCE turns a missing
    // DESCONTOTROCA into 0, so orders without one still count in full.
    const QString total =
        trocas
            ? QStringLiteral(
                  " SUM(PEDIDOC.TOTALPEDIDO) - SUM(COALESCE(PEDIDOC.DESCONTOTROCA,0)) AS TOTAL, ")
            : QStringLiteral(" SUM(PEDIDOC.TOTALPEDIDO) AS TOTAL, ");
    // The date column appears twice, once as the selected DATA and once in the BETWEEN filter, so
    // an empty data gives "PEDIDOC. AS DATA" in both places.
    return QStringLiteral("SELECT PEDIDOC.") + data + QStringLiteral(" AS DATA,") + blanks(33) +
           total + blanks(7) + QStringLiteral("SUM(PEDIDOC.FRETE) AS FRETE,") + blanks(36) +
           blanks(7) + QStringLiteral("CDOPERC.DEVVENDA,") + blanks(47) + blanks(7) +
           QStringLiteral("PEDIDOC.TIPOFRETE") + blanks(47) + QStringLiteral(" FROM PEDIDOC") +
           blanks(58) + blanks(7) +
           QStringLiteral("INNER JOIN CDOPERC ON (PEDIDOC.CODOPER = CDOPERC.CODOPER)") + blanks(7) +
           QStringLiteral(" WHERE PEDIDOC.") + data +
           QStringLiteral(" BETWEEN :PdataIni And :PdataFim") + blanks(14) + blanks(7) +
           QStringLiteral("AND (PEDIDOC.FATURADO <> 'X')") + blanks(33);
}

// The sale-type filter is expected whenever TipoVenda is set, including when it is set to an empty
// value.
const QString kTipoVenda =
    QStringLiteral("AND PEDIDOC.CODTVENDA = CAST(:PCODTVENDA AS VARCHAR(2047))");
// The GROUP BY and ORDER BY entries keep their trailing spaces, which are part of the compared
// text.
const QString kGroup = QStringLiteral(" GROUP BY DATA,DEVVENDA, TIPOFRETE  ");
const QString kOrder = QStringLiteral(" ORDER BY DATA                      ");

} // namespace

class TstVendasSql : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Brazilian format settings are installed before every test function, and the rows write their
    // dates day first, as that locale does.
    void init() {
        plat::setFormatSettings(plat::TFormatSettings::forLocale(QStringLiteral("pt_BR")));
    }
    // A null QDateTime is passed after each test function, so the clock set by projection() does
    // not carry over.
    void cleanup() { plat::setFixedNow(QDateTime()); }

    // Each row lists the settings applied on top of vtest::configVendas() and the exact list of
    // lines the statement must contain.
    void statement_data() {
        QTest::addColumn<QStringList>("settings"); // key=value pairs over vtest::configVendas()
        QTest::addColumn<QStringList>("expected");

        const QString faturados = QStringLiteral("AND PEDIDOC.FATURADO = 'S'") + blanks(35);
        // With no overrides, the statement filters by DATAPEDIDO, keeps only operations with
        // MAPAVENDA = 'S' and only orders with FATURADO = 'S'.
        QTest::newRow("defaults") << QStringList{}
                                  << QStringList{primeiraLinha(QStringLiteral("DATAPEDIDO"), false),
                                                 QStringLiteral("AND CDOPERC.MAPAVENDA = 'S'"),
                                                 faturados, kGroup, kOrder};
        // Each setting changes one part of the statement. Trocas=1 subtracts the discount,
        // FiltroData=1 switches to DATAFATURA, and Empresa adds the company filter. Devolucoes=1
        // also admits returns outside type 55, and Pedidos=1 inverts the FATURADO test. TipoVenda
        // and TiposPedido add their filters in that order.
        QTest::newRow("everything")
            << QStringList{QStringLiteral("Trocas=1"),           QStringLiteral("FiltroData=1"),
                           QStringLiteral("Empresa=03"),         QStringLiteral("Devolucoes=1"),
                           QStringLiteral("Pedidos=1"),          QStringLiteral("TipoVenda=0002"),
                           QStringLiteral("TiposPedido=|51|65|")}
            << QStringList{
                   primeiraLinha(QStringLiteral("DATAFATURA"), true),
                   QStringLiteral("AND PEDIDOC.CODEMPRESA = :PCODEMPRESA"),
                   QStringLiteral("AND ((CdOperC.MapaVenda = 'S') Or ((CdOperC.DevVenda = "
                                  "'S') And (PedidoC.TipoPedido <> '55')))"),
                   QStringLiteral("AND ((PEDIDOC.FATURADO <> 'S') OR (PEDIDOC.FATURADO IS NULL))"),
                   kTipoVenda,
                   QStringLiteral("AND ( (PEDIDOC.TIPOPEDIDO = '51') OR "
                                  "(PEDIDOC.TIPOPEDIDO = '65') )"),
                   kGroup,
                   kOrder};
        // With Pedidos=2 there is no FATURADO line at all, and a single order type gives a
        // condition without the outer "( ... )" that joins several.
        QTest::newRow("all orders, one type, empty sale type")
            << QStringList{QStringLiteral("Pedidos=2"), QStringLiteral("TiposPedido=|55|"),
                           QStringLiteral("TipoVenda=")}
            << QStringList{primeiraLinha(QStringLiteral("DATAPEDIDO"), false),
                           QStringLiteral("AND CDOPERC.MAPAVENDA = 'S'"),
                           kTipoVenda,
                           QStringLiteral("AND (PEDIDOC.TIPOPEDIDO = '55')"),
                           kGroup,
                           kOrder};
        // FiltroData=2 selects no date column, and with the other settings at their defaults
        // TiposPedido=|99| adds no order-type line.
        QTest::newRow("unknown date filter leaves the column empty")
            << QStringList{QStringLiteral("FiltroData=2"), QStringLiteral("TiposPedido=|99|")}
            << QStringList{primeiraLinha(QString(), false),
                           QStringLiteral("AND CDOPERC.MAPAVENDA = 'S'"), faturados, kGroup,
                           kOrder};
    }

    void statement() {
        QFETCH(QStringList, settings);
        QFETCH(QStringList, expected);
        TConfig c = vtest::configVendas();
        // The pairs are written into c before MontaSql reads it.
        vtest::aplicar(c, settings);
        const QStringList sql = TVendasNuvoro::MontaSql(c);
        QCOMPARE(sql, expected);
    }

    // The pipe-delimited list becomes one equality per code. A lone code is not wrapped further,
    // several codes are joined by OR inside "( ... )", and a null input gives a null result.
    void orderTypeCondition() {
        QCOMPARE(TVendasNuvoro::CondicaoTiposPedido(QStringLiteral("|51|")),
                 QStringLiteral("(PEDIDOC.TIPOPEDIDO = '51')"));
        QCOMPARE(TVendasNuvoro::CondicaoTiposPedido(QStringLiteral("|51|55|56|65|")),
                 QStringLiteral("( (PEDIDOC.TIPOPEDIDO = '51') OR (PEDIDOC.TIPOPEDIDO = '55') OR "
                                "(PEDIDOC.TIPOPEDIDO = '56') OR (PEDIDOC.TIPOPEDIDO = '65') )"));
        QCOMPARE(TVendasNuvoro::CondicaoTiposPedido(QString()), QString());
    }

    // FPedidos is read as an integer, so a non-numeric value makes MontaSql throw
    // plat::EConvertError instead of building a statement.
    void badIntegerSettingsRaise() {
        TConfig c = vtest::configVendas();
        c.FPedidos = QStringLiteral("x");
        QVERIFY_THROWS_EXCEPTION(plat::EConvertError, TVendasNuvoro::MontaSql(c));
    }

    void projection_data() {
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fim");
        QTest::addColumn<QString>("horaIni");
        QTest::addColumn<QString>("horaFim");
        QTest::addColumn<QDateTime>("now");
        // The expected projection divided by the total. For example, on day 10 of a 31-day period
        // the factor is 31/10 = 3.1.
        QTest::addColumn<double>("factor"); // Tendencia / total

        const auto at = [](int d, int m, int h = 12, int min = 0) {
            return QDateTime(QDate(2026, m, d), QTime(h, min));
        };
        // Periodo "1" projects over the days from ini to fim, and "0" over the hours from horaIni
        // to horaFim within a single day.
        const QString ini = QStringLiteral("01/03/2026"), fim = QStringLiteral("31/03/2026");
        const QString h8 = QStringLiteral("08:00"), h18 = QStringLiteral("18:00");
        QTest::newRow("days: 10th of 31") << "1" << ini << fim << h8 << h18 << at(10, 3) << 3.1;
        QTest::newRow("days: first day") << "1" << ini << fim << h8 << h18 << at(1, 3) << 31.0;
        QTest::newRow("days: last day") << "1" << ini << fim << h8 << h18 << at(31, 3) << 1.0;
        // Before the first day nothing has elapsed, so the projection is 0. After the last day the
        // factor settles at 1.
        QTest::newRow("days: day before") << "1" << ini << fim << h8 << h18 << at(28, 2) << 0.0;
        QTest::newRow("days: two days before")
            << "1" << ini << fim << h8 << h18 << at(27, 2) << 0.0;
        QTest::newRow("days: after the end") << "1" << ini << fim << h8 << h18 << at(15, 4) << 1.0;
        const QString dia = QStringLiteral("10/03/2026");
        QTest::newRow("hours: 08:59") << "0" << dia << dia << h8 << h18 << at(10, 3, 8, 59) << 0.0;
        // Whole hours are counted: 10:30 is 2 full hours past 08:00 of the 10 to 18:00, giving
        // 10/2 = 5. At 08:59 no full hour has passed, so the result is 0.
        QTest::newRow("hours: 10:30") << "0" << dia << dia << h8 << h18 << at(10, 3, 10, 30) << 5.0;
        QTest::newRow("hours: before opening")
            << "0" << dia << dia << h8 << h18 << at(10, 3, 7) << 0.0;
        QTest::newRow("hours: after closing")
            << "0" << dia << dia << h8 << h18 << at(10, 3, 19) << 1.0;
        QTest::newRow("hours: day before") << "0" << dia << dia << h8 << h18 << at(9, 3, 12) << 0.0;
        QTest::newRow("hours: day after") << "0" << dia << dia << h8 << h18 << at(11, 3, 9) << 1.0;
        // 00:00 to 23:59 counts as 23 whole hours, and at 01:00 one has elapsed, giving 23/1.
        QTest::newRow("hours: whole day, 23 of them")
            << "0" << dia << dia << QStringLiteral("00:00") << QStringLiteral("23:59")
            << at(10, 3, 1, 0) << 23.0;
    }

    void projection() {
        QFETCH(QString, periodo);
        QFETCH(QString, inicio);
        QFETCH(QString, fim);
        QFETCH(QString, horaIni);
        QFETCH(QString, horaFim);
        QFETCH(QDateTime, now);
        QFETCH(double, factor);
        TConfig c = vtest::configVendas();
        c.FPeriodo = periodo;
        c.FDataInicial = inicio;
        c.FDataFinal = fim;
        c.FHoraIniExp = horaIni;
        c.FHoraFimExp = horaFim;
        // Projecao reads the current time through plat, so this override makes each row's elapsed
        // days or hours fixed.
        plat::setFixedNow(now);
        // A positive and a negative total check that the result scales linearly with the total.
        // The 1e-9 tolerance absorbs double rounding.
        for (const double total : {1000.0, -250.5}) {
            const double t = TVendasNuvoro::Projecao(c, total);
            QVERIFY2(qAbs(t - factor * total) < 1e-9,
                     qPrintable(QStringLiteral("%1 vs %2").arg(t).arg(factor * total)));
        }
        // A zero total must give exactly 0, whatever the factor.
        QCOMPARE(TVendasNuvoro::Projecao(c, 0.0), 0.0);
    }
};

QTEST_GUILESS_MAIN(TstVendasSql)
#include "tst_vendas_sql.moc"
