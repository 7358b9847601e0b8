#include "gadgets/ResumoVendas.h"

#include "common/UFuncoesVariaveis.h"
#include "gadgets/ClassNuvoroVendas.h"
#include "gadgets/TConfig.h"
#include "platform/SysUtils.h"

#include <QJsonDocument>
#include <QJsonObject>

TResumoVendas TResumoVendas::calcular(TConfig& config, TConexao& conexao) {
    TResumoVendas r;
    r.dataInicial = config.FDataInicial;
    r.dataFinal = config.FDataFinal;
    r.empresa = config.FEmpresa;
    r.filial = config.FEmpresa.isEmpty() ? QStringLiteral("Todas as Filiais")
                                         : NomeFilialNaConexao(conexao, config.FEmpresa);

    TVendasNuvoro vendas;
    vendas.setConfig(&config);
    vendas.setConexao(&conexao);
    vendas.ValorDasVendas();
    r.vendas = vendas.ValorQry;
    r.tendencia = vendas.Tendencia;

    r.meta = ValorConfig::numero(config.FMeta, "Meta");
    r.temMeta = r.meta > 0;
    r.porcentagem = r.temMeta ? r.vendas * 100 / r.meta : 0;
    return r;
}

QString TResumoVendas::comoTexto() const {
    const QString valor = QStringLiteral("#,###0.00");
    const QString linhas[][2] = {
        {QStringLiteral("Período"), dataInicial + QStringLiteral(" a ") + dataFinal},
        {QStringLiteral("Filial"), filial},
        {QStringLiteral("Vendas"), plat::FormatFloat(valor, vendas)},
        {QStringLiteral("Tendência"), plat::FormatFloat(valor, tendencia)},
        {QStringLiteral("Meta"), plat::FormatFloat(valor, meta)},
        {QStringLiteral("Atingido"), plat::FormatFloat(QStringLiteral("##0.00"), porcentagem) +
                                         QStringLiteral("%")},
    };
    // Figures are right-aligned in one column; the texts above them start where it starts.
    qsizetype largura = 0;
    for (int i = 2; i < 6; ++i) {
        largura = std::max(largura, linhas[i][1].size());
    }
    QString out;
    for (int i = 0; i < 6; ++i) {
        const QString& v = linhas[i][1];
        out += linhas[i][0].leftJustified(11) + (i < 2 ? v : v.rightJustified(largura)) +
               QLatin1Char('\n');
    }
    return out;
}

namespace {

// An amount as scripts want it: rounded to the cent the way the text shows it (half away from
// zero on its decimal form), with no binary noise ("242590.48", not "242590.47999999998").
double centavos(double valor) {
    static const plat::TFormatSettings ponto; // '.' as the decimal separator
    return plat::FormatFloat(QStringLiteral("0.00"), valor, ponto).toDouble();
}

QString dataIso(const QString& data) {
    return plat::StrToDate(data).toString(Qt::ISODate);
}

} // namespace

QByteArray TResumoVendas::comoJson() const {
    QJsonObject o;
    o.insert(QStringLiteral("period_start"), dataIso(dataInicial));
    o.insert(QStringLiteral("period_end"), dataIso(dataFinal));
    o.insert(QStringLiteral("branch_code"), empresa);
    o.insert(QStringLiteral("branch_name"), filial);
    o.insert(QStringLiteral("total"), centavos(vendas));
    o.insert(QStringLiteral("projection"), centavos(tendencia));
    o.insert(QStringLiteral("target"), centavos(meta));
    o.insert(QStringLiteral("percentage"),
             temMeta ? QJsonValue(centavos(porcentagem)) : QJsonValue());
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}
