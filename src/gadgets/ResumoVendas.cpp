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

    r.meta = plat::StrToFloat(config.FMeta);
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

QByteArray TResumoVendas::comoJson() const {
    QJsonObject o;
    o.insert(QStringLiteral("period_start"), dataInicial);
    o.insert(QStringLiteral("period_end"), dataFinal);
    o.insert(QStringLiteral("branch_code"), empresa);
    o.insert(QStringLiteral("branch_name"), filial);
    o.insert(QStringLiteral("total"), vendas);
    o.insert(QStringLiteral("projection"), tendencia);
    o.insert(QStringLiteral("target"), meta);
    o.insert(QStringLiteral("percentage"), temMeta ? QJsonValue(porcentagem) : QJsonValue());
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}
