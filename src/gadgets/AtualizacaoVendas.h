#pragma once

#include "gadgets/TConfig.h"

#include <QString>
#include <exception>

class TConexao;

// What ended a refresh of the sales gadget early, and why. Each kind has its own Portuguese
// message; the reason is the database client's own text (never the password) or the message of
// a setting that does not convert.
struct TFalhaAtualizacao {
    enum class Tipo {
        Nenhuma,
        Configuracao, // a setting does not convert
        SemConexao,   // the database could not be opened, or the connection was lost
        SemResposta,  // the database did not answer in time
        Banco,        // the database refused the work (an error of the statement)
        Outra,
    };

    Tipo tipo = Tipo::Nenhuma;
    QString motivo;

    explicit operator bool() const { return tipo != Tipo::Nenhuma; }
    bool operator==(const TFalhaAtualizacao&) const = default;

    // The text of the box that reports the failure.
    QString mensagem() const;
    // What the failure means for the figures, in a few words ("Sem conexão").
    QString estado() const;

    // The failure that an error raised during a refresh stands for.
    static TFalhaAtualizacao de(std::exception_ptr erro);
    // The same, for the exception being handled (call it inside a catch block).
    static TFalhaAtualizacao daExcecaoAtual();
};

// The database work of one refresh of the sales gadget, which runs off the UI thread: the
// reconnection (or, on a connection still attached from the last refresh, a new
// transaction), then the branch name and the sales computation on that one attach. It works
// on a copy of the settings and holds the connection's lock while it uses it. What failed is
// kept, not raised, so the UI thread can apply the steps before the failure and report it.
// Once the work is done a local database is detached again, so nothing of the engine stays
// awake between refreshes; a remote one stays attached after a good refresh, its transaction
// ended, so the next refresh pays the server no new login.
struct TAtualizacaoVendas {
    enum class Etapa { Nenhuma, NomeFilial, Vendas };

    // The name of the configured branch ("" for all branches: the caller shows its own text).
    QString nomeFilial;
    double ValorQry = 0;
    double Tendencia = 0;

    // The step that failed, and why.
    Etapa falhou = Etapa::Nenhuma;
    TFalhaAtualizacao falha;
    // The connection is still attached, with no transaction open, for the next refresh.
    bool conexaoMantida = false;

    // Runs the steps in order: the reconnection, the branch name (only when a branch is
    // configured) and the computation. A step that fails ends the run; a failed reconnection
    // counts as the branch name's failure when a branch is configured. On a connection still
    // attached that the server has dropped meanwhile (a lost connection), the steps run once
    // more on a new attach before anything counts as failed.
    static TAtualizacaoVendas executar(const TConfig& config, TConexao& conexao);
};
