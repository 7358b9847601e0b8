#pragma once

#include "gadgets/TConexao.h"
#include "gadgets/TConfig.h"

#include <QString>
#include <memory>

// What the start-up needs from the user interface: modal boxes and the request to end.
class TAvisosInicio {
public:
    virtual ~TAvisosInicio() = default;
    // A warning box with only an OK button.
    virtual void aviso(const QString& texto) = 0;
    // A plain message box with an OK button.
    virtual void mensagem(const QString& texto) = 0;
    // Asks the program to end once control is back in the event loop.
    virtual void encerrar() = 0;
};

inline const QString MSG_GADGETS_NAO_CONFIGURADAS = QStringLiteral(
    "Gadgets não configuradas!\r\nInforme as configurações em \"Gadgets - Painel de Controle\".");
inline const QString MSG_BANCO_NAO_INFORMADO =
    QStringLiteral("Configurações do banco de dados não informadas corretamente!\r\n"
                   "Configure-as em \"Gadgets - Painel de Controle\".");
inline const QString MSG_SEM_CONEXAO = QStringLiteral("Não foi possível conectar ao banco de dados!");

// The start-up object: refuses a second instance, loads the configuration, opens the database
// (and detaches it again: it only shows that the database can be reached), fills in the
// gadget's defaults and saves its section. It owns the configuration and the connection's
// settings for the life of the process.
class TInicializacao {
public:
    // nomeForm names the single-instance guard; SecaoIni is the gadget's own section and
    // SiglaGgt its code. Failures are reported through avisos (see the messages above).
    // An error while saving the configuration file is passed on to the caller.
    TInicializacao(const QString& nomeForm, const QString& SecaoIni, const QString& SiglaGgt,
                   TAvisosInicio& avisos);
    ~TInicializacao();
    TInicializacao(const TInicializacao&) = delete;
    TInicializacao& operator=(const TInicializacao&) = delete;

    bool IniciandoGadget() const { return FIniciandoGadget; }
    void setIniciandoGadget(bool valor) { FIniciandoGadget = valor; }

    TConfig* getConfiguracao() const { return FConfiguracao.get(); }
    TConexao* getConexao() const { return FConexao.get(); }

private:
    bool FIniciandoGadget = false;
    std::unique_ptr<TConfig> FConfiguracao;
    std::unique_ptr<TConexao> FConexao;
};
