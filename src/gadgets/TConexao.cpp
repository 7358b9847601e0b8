/*
 * Holds one InterBase/Firebird database handle and its transaction and attaches to the database
 * with bounded retries. setConfiguracao and setLimites store what conectarBanco reads: it builds
 * the database name and login parameters, links the database and the transaction, retries the
 * attach within per-attempt and total time bounds (probing a server's TCP port first), and starts
 * the transaction once attached. conectarOuFalhar turns a failed attach into ESemConexao;
 * desconectarBanco and encerrarTransacao end work without letting client errors out. novaConexao
 * copies the settings and bounds into a fresh, unattached object with handles of its own.
 */
#include "gadgets/TConexao.h"

#include "platform/TcpProbe.h"

#include <ibase.h> // ISC_STATUS, which the error codes below are declared with
#include <iberror.h>

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>

using plat::EIBError;
using plat::TIBDatabase;
using plat::TIBTransaction;

namespace {

// Pause between two attach attempts.
constexpr std::chrono::milliseconds kPausaEntreTentativas{250};

// Errors that another attempt cannot mend: a refused login, or a database file that is not
// there or cannot be read on this machine. Errors of our own (no database name, a bad
// parameter line) are of the same kind.
bool valeRepetir(const EIBError& e, const QString& nomeBanco) {
    switch (e.gdsCode()) {
    case 0:
    case isc_login:
    case isc_bad_db_format:
        return false;
    case isc_io_error:
        // A file that cannot be read counts as worth another try only when the name points at a
        // server.
        return plat::isServerDatabaseName(nomeBanco);
    default:
        return true;
    }
}

} // namespace

TConexao::TConexao()
    : FIBDataQuorin(std::make_unique<TIBDatabase>()),
      FIBTransQuorin(std::make_unique<TIBTransaction>()) {}

// The database handle holds a pointer to this transaction, so it must go first.
TConexao::~TConexao() {
    // The database first (detaching, after rolling back its transaction), then the
    // transaction.
    FIBDataQuorin.reset();
    FIBTransQuorin.reset();
}

void TConexao::setConfiguracao(const QString& Tipo, const QString& Prot, const QString& Serv,
                               const QString& CamBanco, const QString& Usu, const QString& Senha) {
    FLocRem = Tipo;
    FProtocolo = Prot;
    FServidor = Serv;
    FCaminhoBanco = CamBanco;
    FUsuario = Usu;
    FSenha = Senha;
}

void TConexao::setLimites(int tentativas, int segundosPorTentativa,
                          std::chrono::milliseconds total) {
    // Clamped: at least one attempt of at least one second; a total below 1,000 ms lets no attempt
    // start at all.
    FTentativas = std::max(1, tentativas);
    FTempoLimiteTentativa = std::max(1, segundosPorTentativa);
    FTempoLimiteTotal = std::max(std::chrono::milliseconds(0), total);
}

std::unique_ptr<TConexao> TConexao::novaConexao() const {
    auto c = std::make_unique<TConexao>();
    // Only settings and bounds are copied; the new object has its own handles and is not attached.
    c->setConfiguracao(FLocRem, FProtocolo, FServidor, FCaminhoBanco, FUsuario, FSenha);
    c->FTentativas = FTentativas;
    c->FTempoLimiteTentativa = FTempoLimiteTentativa;
    c->FTempoLimiteTotal = FTempoLimiteTotal;
    return c;
}

bool TConexao::nomeBanco(QString& nome) const {
    // Any type other than "R" uses the path as it stands.
    if (FLocRem != QLatin1String("R")) {
        nome = FCaminhoBanco;
        return true;
    }
    if (FProtocolo == QLatin1String("0")) {
        nome = FServidor + u':' + FCaminhoBanco;
    } else if (FProtocolo == QLatin1String("1")) {
        nome = QLatin1String("\\\\") + FServidor + u'\\' + FCaminhoBanco;
    } else if (FProtocolo == QLatin1String("2")) {
        nome = FServidor + u'@' + FCaminhoBanco;
    } else {
        // An unknown protocol leaves the name empty and reports false.
        nome.clear();
        return false;
    }
    return true;
}

bool TConexao::conectado() const {
    return FIBDataQuorin && FIBDataQuorin->Connected();
}

// When no client error was recorded the failure is put down to the missing database name.
void TConexao::conectarOuFalhar() {
    if (!conectarBanco()) {
        QString motivo = FUltimoErro;
        if (motivo.isEmpty()) {
            motivo = QStringLiteral("O nome do banco de dados não foi informado");
        }
        throw ESemConexao(motivo);
    }
}

void TConexao::desconectarBanco() noexcept {
    try {
        // Each step has its own try, so a failed rollback still lets the detach run.
        FIBTransQuorin->setActive(false);
    } catch (const plat::Exception&) {
    }
    try {
        FIBDataQuorin->setConnected(false);
    } catch (const plat::Exception&) {
    }
}

void TConexao::novaTransacao() {
    // Any active transaction is ended first, so the new one never stacks on an old one.
    FIBTransQuorin->setActive(false);
    FIBTransQuorin->setActive(true);
}

bool TConexao::encerrarTransacao() noexcept {
    try {
        FIBTransQuorin->setActive(false);
        return conectado();
    } catch (const plat::Exception&) {
        // When ending the transaction fails the database is detached as well, and false is
        // returned.
        desconectarBanco();
        return false;
    }
}

bool TConexao::mesmasConfiguracoes(const TConexao& outra) const {
    // All six settings are compared, the password included.
    return FLocRem == outra.FLocRem && FProtocolo == outra.FProtocolo &&
           FServidor == outra.FServidor && FCaminhoBanco == outra.FCaminhoBanco &&
           FUsuario == outra.FUsuario && FSenha == outra.FSenha;
}

bool TConexao::conectarBanco() {
    bool result = false;

    // Rolling back and detaching: their errors reach the caller.
    FIBTransQuorin->setActive(false);
    FIBDataQuorin->setConnected(false);

    QString nome;
    if (nomeBanco(nome)) {
        // When no name can be built, the handle keeps whatever name it had.
        FIBDataQuorin->setDatabaseName(nome);
    }
    FIBDataQuorin->setLoginPrompt(false);
    // The two parameters are separated by a carriage return.
    FIBDataQuorin->setParamsText(QStringLiteral("user_name=") + FUsuario + QChar(13) +
                                 QStringLiteral("password=") + FSenha);
    // Linked both ways, so queries on either end use the other.
    FIBDataQuorin->setDefaultTransaction(FIBTransQuorin.get());
    FIBTransQuorin->setDefaultDatabase(FIBDataQuorin.get());

    // Bounded attach: each attempt may wait for a server at most FTempoLimiteTentativa
    // seconds and never past the total bound; no attempt starts once that has passed.
    FTentativasFeitas = 0;
    FUltimoErro.clear();
    QElapsedTimer relogio;
    relogio.start();
    const qint64 limiteTotal = FTempoLimiteTotal.count();
    // Empty when the name has no server part, so a local path is never probed.
    const std::optional<plat::tcpprobe::Server> servidor =
        plat::tcpprobe::serverOf(FIBDataQuorin->DatabaseName());
    for (int tentativa = 1; tentativa <= FTentativas && !FIBDataQuorin->Connected(); ++tentativa) {
        const qint64 restante = limiteTotal - relogio.elapsed();
        const qint64 segundosRestantes = restante / 1000;
        // E.g. a total of 15,000 ms with 14,400 gone leaves 600 ms, 0 whole seconds, so no further
        // attempt starts.
        if (segundosRestantes < 1) {
            break;
        }
        const int segundos = int(std::min<qint64>(FTempoLimiteTentativa, segundosRestantes));
        FIBDataQuorin->setConnectionTimeout(segundos);
        ++FTentativasFeitas;
        try {
            // The client's timeout does not cover the TCP connect itself: look at the port
            // first, within the same time.
            if (servidor && plat::tcpprobe::probe(*servidor, std::chrono::seconds(segundos)) ==
                                plat::tcpprobe::Result::TimedOut) {
                // A port that does not answer is raised as a network error, which valeRepetir
                // treats as worth another try.
                throw EIBError(QStringLiteral("o servidor %1 (porta %2) não respondeu em %3 s")
                                   .arg(servidor->host, servidor->port)
                                   .arg(segundos),
                               isc_network_error);
            }
            FIBDataQuorin->setConnected(true);
        } catch (const EIBError& e) {
            FUltimoErro = e.message();
            // Errors another attempt cannot mend end the loop at once, keeping their message.
            if (!valeRepetir(e, FIBDataQuorin->DatabaseName())) {
                break;
            }
            const qint64 aposPausa = relogio.elapsed() + kPausaEntreTentativas.count();
            // The pause is taken only when another attempt follows and at least a second would
            // remain after it; otherwise the loop would stop anyway.
            if (tentativa < FTentativas && limiteTotal - aposPausa >= 1000) {
                QThread::msleep(static_cast<unsigned long>(kPausaEntreTentativas.count()));
            }
        }
    }

    try {
        // If the transaction cannot start, its error is kept and false is returned while the
        // database stays attached.
        if (FIBDataQuorin->Connected()) {
            FIBTransQuorin->setActive(true);
            result = true;
        }
    } catch (const plat::Exception& e) {
        FUltimoErro = e.message();
        result = false;
    }
    return result;
}
