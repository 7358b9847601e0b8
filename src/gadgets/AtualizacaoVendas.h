#pragma once

#include "gadgets/TConfig.h"

#include <QString>
#include <exception>

class TConexao;

// The database work of one refresh of the sales gadget, which runs off the UI thread: the
// branch name, the reconnection and the sales computation. It works on a copy of the settings
// and holds the connection's lock while it uses it. What failed is kept, not raised, so the UI
// thread can apply the steps before the failure and report it.
struct TAtualizacaoVendas {
    enum class Etapa { Nenhuma, NomeFilial, Vendas };

    // The name of the configured branch ("" for all branches: the caller shows its own text).
    QString nomeFilial;
    double ValorQry = 0;
    double Tendencia = 0;

    // The step that failed, and its error.
    Etapa falhou = Etapa::Nenhuma;
    std::exception_ptr erro;
    QString mensagemErro;

    // Runs the steps in order: the branch name (only when a branch is configured), then the
    // reconnection and the computation. A step that fails ends the run.
    static TAtualizacaoVendas executar(const TConfig& config, TConexao& conexao);
};
