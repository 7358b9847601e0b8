#pragma once

#include "platform/IBDatabase.h"

#include <QString>
#include <chrono>
#include <memory>
#include <mutex>

// The database could not be opened; the message is the database client's reason (never the
// password).
class ESemConexao : public plat::EIBError {
public:
    using plat::EIBError::EIBError;
};

// The gadget's handle on the ERP database: one database object, one read-only transaction and
// the six connection settings of the configuration file.
//
// Opening is bounded in time: at most FTentativas attach attempts, each allowed
// FTempoLimiteTentativa seconds to get an answer from a server (the client's
// ConnectionTimeout), with a short pause between attempts, and no attempt starts once
// FTempoLimiteTotal has passed. A refused login or a missing database file is not retried.
// With the defaults (3 attempts, 5 s each, 15 s in all) a dead or silent server holds
// conectarBanco at most about 15 s.
class TConexao {
public:
    TConexao();
    ~TConexao();
    TConexao(const TConexao&) = delete;
    TConexao& operator=(const TConexao&) = delete;

    void setConfiguracao(const QString& Tipo, const QString& Prot, const QString& Serv,
                         const QString& CamBanco, const QString& Usu, const QString& Senha);

    // A connection of its own with the same settings and bounds, nothing opened: for work
    // that may have to be abandoned (a refresh that hangs) without taking this one along.
    std::unique_ptr<TConexao> novaConexao() const;

    // (Re)opens the database and starts a new transaction; true when both succeeded.
    // Errors while rolling back or detaching first reach the caller.
    bool conectarBanco();
    bool conectado() const;
    // conectarBanco, raising ESemConexao with the client's reason when it fails.
    void conectarOuFalhar();
    // Rolls back and detaches. Nothing is raised: a connection that is already gone is as
    // detached as it gets.
    void desconectarBanco() noexcept;

    // A remote database (LocRem=R): a refresh may keep its connection attached for the next.
    bool remota() const { return FLocRem == QLatin1String("R"); }
    // On a connection still attached: ends the transaction that is open, if any, and starts a
    // new one (a fresh snapshot). Raises plat::EIBError, with the client's code, when the
    // server no longer answers on it.
    void novaTransacao();
    // Ends the transaction and stays attached, nothing left open on the server but the
    // attachment. False, and detached, when the transaction could not be ended.
    bool encerrarTransacao() noexcept;
    // The same six settings: a connection made with the other's would reach the same
    // database as the same user.
    bool mesmasConfiguracoes(const TConexao& outra) const;

    plat::TIBDatabase* getBancoDados() const { return FIBDataQuorin.get(); }
    plat::TIBTransaction* getTransaction() const { return FIBTransQuorin.get(); }

    // The database name that the settings give (empty when the remote protocol is unknown).
    // std::nullopt-like: returns false when the settings set no name.
    bool nomeBanco(QString& nome) const;

    // The gadget refreshes its figures on a worker thread. Whoever uses the connection (a
    // refresh, the settings dialog's look-ups and reconnection) holds this lock meanwhile, so
    // two of them never use it at once.
    std::mutex& trava() const { return FTrava; }

    // Why the last conectarBanco failed: the database client's text (never the password), or
    // empty when it did not fail there.
    const QString& ultimoErro() const { return FUltimoErro; }

    // Bounds of the attach (see above); tests make them shorter.
    void setLimites(int tentativas, int segundosPorTentativa, std::chrono::milliseconds total);
    // Attach attempts that the last conectarBanco made.
    int tentativasFeitas() const { return FTentativasFeitas; }

    const QString& LocRem() const { return FLocRem; }
    const QString& Protocolo() const { return FProtocolo; }
    const QString& Servidor() const { return FServidor; }
    const QString& CaminhoBanco() const { return FCaminhoBanco; }
    const QString& Usuario() const { return FUsuario; }

private:
    QString FLocRem;
    QString FProtocolo;
    QString FServidor;
    QString FCaminhoBanco;
    QString FUsuario;
    QString FSenha;
    std::unique_ptr<plat::TIBDatabase> FIBDataQuorin;
    std::unique_ptr<plat::TIBTransaction> FIBTransQuorin;

    int FTentativas = 3;
    int FTempoLimiteTentativa = 5;
    std::chrono::milliseconds FTempoLimiteTotal{15000};
    QString FUltimoErro;
    mutable std::mutex FTrava;
    int FTentativasFeitas = 0;
};
