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
// reconnection, then the branch name and the sales computation on that one attach. It works
// on a copy of the settings and holds the connection's lock while it uses it. What failed is
// kept, not raised, so the UI thread can apply the steps before the failure and report it.
// The database is detached again once the work is done, so nothing of the engine stays awake
// between refreshes.
struct TAtualizacaoVendas {
    enum class Etapa { Nenhuma, NomeFilial, Vendas };

    // The name of the configured branch ("" for all branches: the caller shows its own text).
    QString nomeFilial;
    double ValorQry = 0;
    double Tendencia = 0;

    // The step that failed, and why.
    Etapa falhou = Etapa::Nenhuma;
    TFalhaAtualizacao falha;

    // Runs the steps in order: the reconnection, the branch name (only when a branch is
    // configured) and the computation. A step that fails ends the run; a failed reconnection
    // counts as the branch name's failure when a branch is configured.
    static TAtualizacaoVendas executar(const TConfig& config, TConexao& conexao);
};
