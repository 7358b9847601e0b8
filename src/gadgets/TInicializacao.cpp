#include "gadgets/TInicializacao.h"

#include "common/UFuncoesVariaveis.h"
#include "platform/Errors.h"

#include <QFileInfo>

TInicializacao::TInicializacao(const QString& nomeForm, const QString& SecaoIni,
                               const QString& SiglaGgt, TAvisosInicio& avisos) {
    VerificaExeAberto(nomeForm);

    if (!QFileInfo(caminhoArquivoConfig()).isFile()) {
        avisos.aviso(MSG_GADGETS_NAO_CONFIGURADAS);
        avisos.encerrar();
        return;
    }
    FConfiguracao = std::make_unique<TConfig>(SecaoIni);
    FConfiguracao->CarregarIni();

    const TConfig& c = *FConfiguracao;
    if (c.FCaminhoBanco.isEmpty() || c.FUsuario.isEmpty() || c.FSenha.isEmpty()) {
        // Without database settings there is nothing to show: end rather than leave an empty,
        // invisible window behind.
        avisos.aviso(MSG_BANCO_NAO_INFORMADO);
        avisos.encerrar();
        return;
    }

    bool conectou = false;
    try {
        FConexao = std::make_unique<TConexao>();
        FConexao->setConfiguracao(c.FLocRem, c.FProtocolo, c.FServidor, c.FCaminhoBanco,
                                  c.FUsuario, c.FSenha);
        conectou = FConexao->conectarBanco();
    } catch (const std::exception&) {
        conectou = false;
    }
    if (!conectou) {
        avisos.mensagem(MSG_SEM_CONEXAO);
        avisos.encerrar();
        return;
    }
    // The opening only shows that the database can be reached: the refreshes and the settings
    // dialog work on connections of their own. Kept attached, this one would hold a
    // transaction open on the server all day (holding back its garbage collection) and keep
    // a local database's engine awake.
    FConexao->desconectarBanco();

    FConfiguracao->InstanciaVariaveis(SiglaGgt);
    FConfiguracao->SalvarIni();
    FIniciandoGadget = true;
}

TInicializacao::~TInicializacao() = default;
