/*
 * Gathers the sales gadget's figures into one record and writes them out as aligned text or as one
 * compact JSON line for reports outside the gadget. calcular takes the period and branch from the
 * settings, runs TVendasNuvoro on the given connection for the total and projection, then works
 * out the target share and the pace through TRitmoVendas::calcula. comoTexto and comoJson only
 * read the filled record, so calcular must come first. Conversion and database errors from those
 * calls reach the caller.
 */
#include "gadgets/ResumoVendas.h"

#include "common/UFuncoesVariaveis.h"
#include "gadgets/ClassNuvoroVendas.h"
#include "gadgets/TConfig.h"
#include "platform/SysUtils.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <cmath>

TResumoVendas TResumoVendas::calcular(TConfig& config, TConexao& conexao) {
    TResumoVendas r;
    r.dataInicial = config.FDataInicial;
    r.dataFinal = config.FDataFinal;
    r.empresa = config.FEmpresa;
    // With no branch code the name is the fixed text, and no look-up runs on the connection.
    r.filial = config.FEmpresa.isEmpty() ? QStringLiteral("Todas as Filiais")
                                         : NomeFilialNaConexao(conexao, config.FEmpresa);

    TVendasNuvoro vendas;
    vendas.setConfig(&config);
    vendas.setConexao(&conexao);
    vendas.ValorDasVendas();
    // The total and the projection are read from vendas only after ValorDasVendas has run.
    r.vendas = vendas.ValorQry;
    r.tendencia = vendas.Tendencia;

    r.meta = ValorConfig::numero(config.FMeta, "Meta");
    r.temMeta = r.meta > 0;
    // Without a target the share stays 0 and no division by zero happens; e.g. sales 7,480 against
    // a target of 8,000 give 93.5.
    r.porcentagem = r.temMeta ? r.vendas * 100 / r.meta : 0;
    r.ritmo = TRitmoVendas::calcula(config, r.vendas, r.tendencia);
    return r;
}

QString TResumoVendas::comoTexto() const {
    const QString valor = QStringLiteral("#,###0.00");
    struct Linha {
        QString nome;
        QString texto;
        bool numero;
    };
    QList<Linha> linhas{
        {QStringLiteral("Período"), dataInicial + QStringLiteral(" a ") + dataFinal, false},
        {QStringLiteral("Filial"), filial, false},
        {QStringLiteral("Vendas"), plat::FormatFloat(valor, vendas), true},
        {QStringLiteral("Tendência"), plat::FormatFloat(valor, tendencia), true},
        {QStringLiteral("Meta"), plat::FormatFloat(valor, meta), true},
        {QStringLiteral("Atingido"),
         plat::FormatFloat(QStringLiteral("##0.00"), porcentagem) + QStringLiteral("%"), true},
    };
    // Pace rows are added only when a target exists; TRitmoVendas leaves those figures at 0
    // otherwise.
    if (ritmo.temMeta) {
        linhas.append({ritmo.porHora ? QStringLiteral("Meta agora") : QStringLiteral("Meta hoje"),
                       plat::FormatFloat(valor, ritmo.metaHoje), true});
        linhas.append({QStringLiteral("Falta"), plat::FormatFloat(valor, ritmo.falta), true});
        // No per-unit row once the target is reached or no units are ahead, since porUnidade is
        // then 0.
        if (!ritmo.atingida && ritmo.restantes > 0) {
            linhas.append({ritmo.porHora ? QStringLiteral("Por hora") : QStringLiteral("Por dia"),
                           plat::FormatFloat(valor, ritmo.porUnidade), true});
        }
        // Nenhum means no part of the period has passed yet, so there is no pace word to show.
        if (ritmo.ritmo != TRitmoVendas::Ritmo::Nenhum) {
            linhas.append({QStringLiteral("Ritmo"), ritmo.textoRitmo(), false});
        }
    }
    // Figures are right-aligned in one column; the texts above them start where it starts.
    qsizetype largura = 0;
    // The width is that of the widest figure; e.g. figures of 10 and 8 characters give the shorter
    // one two leading blanks.
    for (const Linha& l : linhas) {
        if (l.numero) {
            largura = std::max(largura, l.texto.size());
        }
    }
    QString out;
    for (const Linha& l : linhas) {
        // Names are padded to 11 characters, past the longest label used here ("Meta agora", 10),
        // so every value starts in the same column.
        out += l.nome.leftJustified(11) + (l.numero ? l.texto.rightJustified(largura) : l.texto) +
               QLatin1Char('\n');
    }
    return out;
}

namespace {

// An amount as scripts want it: rounded to the cent the way the text shows it (half away from
// zero on its decimal form), with no binary noise ("242590.48", not "242590.47999999998").
double centavos(double valor) {
    // Built once and shared by every call, so each amount uses the same separator whatever the
    // process-wide format is.
    static const plat::TFormatSettings ponto; // '.' as the decimal separator
    return plat::FormatFloat(QStringLiteral("0.00"), valor, ponto).toDouble();
}

QString dataIso(const QString& data) {
    // The stored date is parsed in the short date format; a text that does not parse raises
    // plat::EConvertError out of comoJson.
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
    // Without a target the percentage is null, not 0, so scripts can tell "no target" from
    // "nothing sold".
    o.insert(QStringLiteral("percentage"),
             temMeta ? QJsonValue(centavos(porcentagem)) : QJsonValue());

    // The pace: the share of the period gone by (selling days, or business hours for one
    // day), the selling units still ahead, and with a target what the total should be by now,
    // what is missing, per unit ahead, and the pace word.
    o.insert(QStringLiteral("elapsed_share"), std::round(ritmo.parcela * 10000) / 10000);
    o.insert(QStringLiteral("unit"), ritmo.porHora ? QStringLiteral("hour") : QStringLiteral("day"));
    o.insert(QStringLiteral("units_ahead"), ritmo.restantes);
    // Target-based figures become null without a target, as the percentage does.
    const auto seMeta = [&](double v) { return temMeta ? QJsonValue(centavos(v)) : QJsonValue(); };
    o.insert(QStringLiteral("target_today"), seMeta(ritmo.metaHoje));
    o.insert(QStringLiteral("missing"), seMeta(ritmo.falta));
    o.insert(QStringLiteral("needed_per_unit"),
             temMeta && !ritmo.atingida && ritmo.restantes > 0 ? QJsonValue(centavos(ritmo.porUnidade))
                                                                : QJsonValue());
    o.insert(QStringLiteral("target_reached"), temMeta && ritmo.atingida);
    // Indexed by the enum's order (Nenhum, Abaixo, No, Acima), so this table must follow any
    // change to Ritmo; Nenhum maps to null.
    const char* ritmos[] = {nullptr, "below", "on", "above"};
    const char* palavra = ritmos[int(ritmo.ritmo)];
    o.insert(QStringLiteral("pace"), palavra ? QJsonValue(QLatin1String(palavra)) : QJsonValue());
    // The trailing newline ends each object on its own line.
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}
