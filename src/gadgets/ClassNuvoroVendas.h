#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class TConfig;
class TConexao;

namespace plat {
class TIBQuery;
}

// The sales gadget's computation: the net sales of the configured period under the
// configured filters (ValorQry) and their projection to the end of the period (Tendencia).
// It needs no widget; the sales gadget runs it right after reopening its connection.
class TVendasNuvoro {
public:
    TVendasNuvoro();
    virtual ~TVendasNuvoro();
    TVendasNuvoro(const TVendasNuvoro&) = delete;
    TVendasNuvoro& operator=(const TVendasNuvoro&) = delete;

    void setConfig(TConfig* config) { FConfig = config; }
    void setConexao(TConexao* conexao) { FConexao = conexao; }

    // Totals the period and projects it. The connection must be open with its transaction
    // active. Errors (a setting that does not convert, the database's) reach the caller;
    // ValorQry is 0 from the start of the run, Tendencia keeps its last value until a run ends.
    void ValorDasVendas();

    // The sales statement for these settings, one entry per line.
    static QStringList MontaSql(const TConfig& config);
    // Sets the statement's parameters from the settings (dates through StrToDate).
    static void AtribuiParametros(plat::TIBQuery& q, const TConfig& config);
    // The order-type condition for the order types named in the setting, or empty.
    static QString CondicaoTiposPedido(const QString& tiposPedido);
    // The projection of a total for these settings at the clock's current moment.
    static double Projecao(const TConfig& config, double total);

    double ValorQry = 0;
    double Tendencia = 0;

protected:
    TConfig* FConfig = nullptr;
    TConexao* FConexao = nullptr;
    // The query of the running computation; exists only during a run.
    std::unique_ptr<plat::TIBQuery> QryVendas;
};
