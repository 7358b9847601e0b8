/*
 * Builds the sales statement from a TConfig, runs it, and turns its rows into a net total and a
 * projection. MontaSql assembles the statement line by line from the settings. AtribuiParametros
 * binds exactly the parameters that those same settings added. ValorDasVendas runs the statement
 * on the connection's open transaction and sums the grouped rows into ValorQry. It then passes
 * that total to Projecao to get Tendencia. The projection scales the total by elapsed business
 * hours, elapsed days or the store's selling days, as FPeriodo and the selling-day settings
 * choose.
 */
#include "gadgets/ClassNuvoroVendas.h"

#include "gadgets/RitmoVendas.h"
#include "gadgets/TConexao.h"
#include "gadgets/TConfig.h"
#include "platform/IBQuery.h"
#include "platform/SysUtils.h"

namespace {

// Chooses which order date the period filters on and groups by; MontaSql uses the same column in
// both places, so they always agree.
QString colunaData(const TConfig& c) {
    switch (ValorConfig::inteiro(c.FFiltroData, "FiltroData")) {
    case 0:
        return QStringLiteral("DATAPEDIDO");
    case 1:
        return QStringLiteral("DATAFATURA");
    default:
        return QString();
    }
}

QDateTime noDia(const QDate& dia, const QTime& hora = QTime(0, 0)) {
    return QDateTime(dia, hora);
}

// Elapsed days of a range of days, today included, kept inside the period: none before it
// starts, the whole period once it is over.
double projecaoPorDias(const TConfig& c, double total) {
    const QDate inicio = ValorConfig::data(c.FDataInicial, "DataInicial");
    const QDate fim = ValorConfig::data(c.FDataFinal, "DataFinal");
    const QDate hoje = plat::Date();
    // Counting from the day before the start makes the first day count as one elapsed day. For a
    // 30-day period on its 10th day, numDias is 10 and dias is 30, so a total of 1000 projects to
    // 30 * (1000 / 10) = 3000.
    const QDateTime vespera = noDia(inicio.addDays(-1));
    if (hoje < inicio) {
        return 0;
    }
    if (hoje > fim) {
        return total;
    }
    const qint64 numDias = plat::DaysBetween(vespera, noDia(hoje));
    // Keeps the division below from dividing by zero.
    if (numDias <= 0) {
        return 0;
    }
    const qint64 dias = plat::DaysBetween(vespera, noDia(fim));
    return double(dias) * (total / double(numDias));
}

// Elapsed whole hours of the business day of FDataInicial, kept inside that day's business
// hours: none before they start, all of them once they are over.
double projecaoPorHoras(const TConfig& c, double total) {
    const QDate dia = ValorConfig::data(c.FDataInicial, "DataInicial");
    const QTime abre = ValorConfig::hora(c.FHoraIniExp, "HoraIniExp");
    const QTime fecha = ValorConfig::hora(c.FHoraFimExp, "HoraFimExp");
    const QDateTime agora = plat::Now();
    const QDate hoje = agora.date();
    const QTime hora = agora.time();
    if (hoje < dia || (hoje == dia && hora < abre)) {
        return 0;
    }
    // Past this test the moment is on DataInicial itself, between opening and closing time. A
    // later day, or the same day past closing, returns the total unchanged.
    if (hoje > dia || hora > fecha) {
        return total;
    }
    // Counts whole hours since opening. With hours 8:00 to 18:00 at 12:30, numHoras is 4 and horas
    // is 10, so 400 sold projects to 10 * (400 / 4) = 1000. In the first hour numHoras is 0 and
    // the projection is 0.
    const qint64 numHoras = plat::HoursBetween(noDia(hoje, abre), noDia(hoje, hora));
    if (numHoras <= 0) {
        return 0;
    }
    const qint64 horas = plat::HoursBetween(noDia(hoje, abre), noDia(hoje, fecha));
    return double(horas) * (total / double(numHoras));
}

} // namespace

TVendasNuvoro::TVendasNuvoro() = default;
TVendasNuvoro::~TVendasNuvoro() = default;

// Each of the four codes found anywhere in the setting adds one equality. When there are several,
// they are joined by OR and wrapped in parentheses so the AND that MontaSql puts before them
// covers the whole group. For "51;65" the result is "( (PEDIDOC.TIPOPEDIDO = '51') OR
// (PEDIDOC.TIPOPEDIDO = '65') )"; with none of them it is empty and MontaSql adds nothing.
QString TVendasNuvoro::CondicaoTiposPedido(const QString& tiposPedido) {
    QString condicao;
    for (const char* codigo : {"51", "55", "56", "65"}) {
        if (!tiposPedido.contains(QLatin1String(codigo))) {
            continue;
        }
        if (!condicao.isEmpty()) {
            condicao += QLatin1String(" OR ");
        }
        condicao += QStringLiteral("(PEDIDOC.TIPOPEDIDO = '%1')").arg(QLatin1String(codigo));
    }
    if (condicao.contains(QLatin1String("OR"))) {
        condicao = QLatin1String("( ") + condicao + QLatin1String(" )");
    }
    return condicao;
}

QStringList TVendasNuvoro::MontaSql(const TConfig& c) {
    // With FTrocas "1" the exchange discounts are taken off the summed order totals, and a null
    // discount counts as zero.
    const QString total =
        c.FTrocas == QLatin1String("1")
            ? QStringLiteral(
                  " SUM(PEDIDOC.TOTALPEDIDO) - SUM(COALESCE(PEDIDOC.DESCONTOTROCA,0)) AS TOTAL, ")
            : QStringLiteral(" SUM(PEDIDOC.TOTALPEDIDO) AS TOTAL, ");
    const QString data = colunaData(c);

    // The first entry holds the SELECT, the join and the date range. Each setting below appends
    // one more condition. The grouping keeps dates, returns and freight types in separate rows for
    // ValorDasVendas.
    QStringList sql;
    sql << QStringLiteral("SELECT PEDIDOC.") + data +
               QStringLiteral(" AS DATA,                                 ") + total +
               QStringLiteral(
                   "       SUM(PEDIDOC.FRETE) AS FRETE,                                    ") +
               QStringLiteral(
                   "       CDOPERC.DEVVENDA,                                               ") +
               QStringLiteral(
                   "       PEDIDOC.TIPOFRETE                                               ") +
               QStringLiteral(
                   " FROM PEDIDOC                                                          ") +
               QStringLiteral(
                   "       INNER JOIN CDOPERC ON (PEDIDOC.CODOPER = CDOPERC.CODOPER)       ") +
               QStringLiteral(" WHERE PEDIDOC.") + data +
               QStringLiteral(" BETWEEN :PdataIni And :PdataFim              ") +
               QStringLiteral(
                   "       AND (PEDIDOC.FATURADO <> 'X')                                 ");

    // An empty FEmpresa adds no branch filter, so every branch's orders are summed.
    if (!c.FEmpresa.isEmpty()) {
        sql << QStringLiteral("AND PEDIDOC.CODEMPRESA = :PCODEMPRESA");
    }
    // With FDevolucoes "1" the rows of return operations are selected too, and ValorDasVendas
    // subtracts them.
    if (c.FDevolucoes == QLatin1String("1")) {
        sql << QStringLiteral("AND ((CdOperC.MapaVenda = 'S') Or ((CdOperC.DevVenda = 'S') And "
                              "(PedidoC.TipoPedido <> '55')))");
    } else {
        sql << QStringLiteral("AND CDOPERC.MAPAVENDA = 'S'");
    }
    // Pedidos 0 keeps only orders with FATURADO 'S', 1 keeps all others (null included), and any
    // other whole number adds no invoicing filter.
    switch (ValorConfig::inteiro(c.FPedidos, "Pedidos")) {
    case 0:
        sql << QStringLiteral("AND PEDIDOC.FATURADO = 'S'                                   ");
        break;
    case 1:
        sql << QStringLiteral("AND ((PEDIDOC.FATURADO <> 'S') OR (PEDIDOC.FATURADO IS NULL))");
        break;
    default:
        break;
    }
    if (c.FTipoVenda != QLatin1String("0000")) {
        // The code is bound as a parameter, never pasted into the statement. The cast keeps a
        // code longer than the column from being an error: like any other code the orders do
        // not have, it selects nothing. 2047 characters is the longest value a setting holds.
        sql << QStringLiteral("AND PEDIDOC.CODTVENDA = CAST(:PCODTVENDA AS VARCHAR(2047))");
    }
    const QString tipos = CondicaoTiposPedido(c.FTiposPedido);
    if (!tipos.isEmpty()) {
        sql << QStringLiteral("AND ") + tipos;
    }
    sql << QStringLiteral(" GROUP BY DATA,DEVVENDA, TIPOFRETE  ");
    sql << QStringLiteral(" ORDER BY DATA                      ");
    return sql;
}

// Must test the same settings as MontaSql: each parameter here exists in the statement only under
// its setting, so the two tests must stay in step.
void TVendasNuvoro::AtribuiParametros(plat::TIBQuery& q, const TConfig& c) {
    q.ParamByName(QStringLiteral("PdataIni")).setAsDate(ValorConfig::data(c.FDataInicial, "DataInicial"));
    q.ParamByName(QStringLiteral("PdataFim")).setAsDate(ValorConfig::data(c.FDataFinal, "DataFinal"));
    if (!c.FEmpresa.isEmpty()) {
        q.ParamByName(QStringLiteral("PCODEMPRESA")).setAsString(c.FEmpresa);
    }
    if (c.FTipoVenda != QLatin1String("0000")) {
        q.ParamByName(QStringLiteral("PCODTVENDA")).setAsString(c.FTipoVenda);
    }
}

// An FPeriodo of "0" is projected over the business hours of DataInicial; any other value is
// projected over the days of the period.
double TVendasNuvoro::Projecao(const TConfig& c, double total) {
    // With the store's selling days set, a period of days counts only those.
    if (c.FPeriodo != QLatin1String("0") && TDiasVenda::daConfig(c).definido()) {
        return TRitmoVendas::ProjecaoDiasVenda(c, total);
    }
    return c.FPeriodo == QLatin1String("0") ? projecaoPorHoras(c, total)
                                            : projecaoPorDias(c, total);
}

void TVendasNuvoro::ValorDasVendas() {
    ValorQry = 0;
    const TConfig& c = *FConfig;

    QryVendas = std::make_unique<plat::TIBQuery>();
    // Releases the query on every way out of the method, a thrown database or conversion error
    // included, so QryVendas exists only while a run is under way.
    struct Libera {
        std::unique_ptr<plat::TIBQuery>& q;
        ~Libera() { q.reset(); }
    } libera{QryVendas};

    plat::TIBQuery& q = *QryVendas;
    q.setDatabase(FConexao->getBancoDados());
    q.setTransaction(FConexao->getTransaction());
    q.Close();
    q.SQL() = MontaSql(c);

    AtribuiParametros(q, c);

    q.Open();
    // Each grouped row adds its total, or subtracts it when DEVVENDA is 'S'. Rows with TIPOFRETE
    // "2" also add their freight, returns included. Two rows of 500 and a return of 100 carrying
    // 20 of such freight give 500 + 500 - 100 + 20 = 920.
    for (q.First(); !q.Eof(); q.Next()) {
        if (q.FieldByName(QStringLiteral("DEVVENDA")).AsString() == QLatin1String("S")) {
            ValorQry -= q.FieldByName(QStringLiteral("Total")).AsFloat();
        } else {
            ValorQry += q.FieldByName(QStringLiteral("Total")).AsFloat();
        }
        if (q.FieldByName(QStringLiteral("TIPOFRETE")).AsString() == QLatin1String("2")) {
            ValorQry += q.FieldByName(QStringLiteral("FRETE")).AsFloat();
        }
    }
    // Tendencia is set only after every row is read, so a run that throws leaves the previous
    // projection in place.
    Tendencia = Projecao(c, ValorQry);
}
