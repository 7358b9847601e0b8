/*
 * Reads the active branches and the sale types for the settings dialog on a worker thread, each
 * read on a connection of its own. Each result is kept by database and user for the rest of the
 * run. TCargaListas runs one read at a time and bounds it with a single-shot timer. It reports
 * either carregadas with the lists or falhou with the reason. A read that outlives the bound is
 * abandoned by swapping in a new observer.
 */
#include "gadgets/ListasConfiguracao.h"

#include "common/UFuncoesVariaveis.h"
#include "gadgets/TConexao.h"
#include "platform/IBQuery.h"

#include <QHash>
#include <QThreadPool>
#include <QtConcurrent>
#include <mutex>

namespace {

const QString SEPARADOR_CODIGO = QStringLiteral(" - ");

// The lists read in this run, by database and user. Touched on the UI thread only.
QHash<QString, TListasConfiguracao>& guardadasPorBanco() {
    static QHash<QString, TListasConfiguracao> listas;
    return listas;
}

void leNaConexao(TConexao& conexao, TListasConfiguracao& listas) {
    plat::TIBQuery qry;
    qry.setDatabase(conexao.getBancoDados());
    qry.setTransaction(conexao.getTransaction());
    qry.SQL() << QStringLiteral("SELECT CODEMPRESA, NOMEEMPRESA FROM FILIAIS")
              << QStringLiteral("WHERE FILIALATIVA <> 'N'                 ");
    qry.Open();
    for (qry.First(); !qry.Eof(); qry.Next()) {
        const plat::TField codigo = qry.FieldByName(QStringLiteral("CODEMPRESA"));
        const QString nome = qry.FieldByName(QStringLiteral("NOMEEMPRESA")).AsString();
        // The entry keeps its branch code whole, whatever its length.
        listas.filiais.append(
            {codigo.AsString(), codigo.AsString() + SEPARADOR_CODIGO + nome, codigo.IsNull()});
    }
    qry.Close();

    qry.SQL().clear();
    qry.SQL() << QStringLiteral("SELECT CODTVENDA, DESCRICAO FROM TIPOVENDA ORDER BY CODTVENDA");
    qry.Open();
    for (qry.First(); !qry.Eof(); qry.Next()) {
        const QString codigo = qry.FieldByName(QStringLiteral("CODTVENDA")).AsString();
        const QString descricao = qry.FieldByName(QStringLiteral("DESCRICAO")).AsString();
        // The entry keeps the code as the sales total compares it: zero-filled to four digits.
        listas.tiposVenda.append({StrZero(codigo, 4), codigo + SEPARADOR_CODIGO + descricao});
    }
    qry.Close();
}

} // namespace

// Codes are compared without padding blanks, so a code padded to its column's width still finds
// its entry. Entries read with a null code never match, and -1 means no entry has the code.
qsizetype TListasConfiguracao::posicaoFilial(const QString& codigo) const {
    const QString procurado = plat::RemovePadBlanks(codigo);
    for (qsizetype i = 0; i < filiais.size(); ++i) {
        if (!filiais[i].semCodigo && plat::RemovePadBlanks(filiais[i].codigo) == procurado) {
            return i;
        }
    }
    return -1;
}

// Holds the connection's lock for the whole read and detaches on both the failing and the good
// path, so no connection stays attached after a read.
TListasConfiguracao TListasConfiguracao::ler(TConexao& conexao) {
    TListasConfiguracao listas;
    const std::lock_guard<std::mutex> trava(conexao.trava());
    try {
        conexao.conectarOuFalhar();
        leNaConexao(conexao, listas);
    } catch (...) {
        conexao.desconectarBanco();
        throw;
    }
    conexao.desconectarBanco();
    return listas;
}

TCargaListas::TCargaListas(const TConexao& conexao, QObject* parent)
    : QObject(parent), m_conexao(conexao) {
    novoObservador();
    m_tempo.setSingleShot(true);
    connect(&m_tempo, &QTimer::timeout, this, &TCargaListas::esgotada);
}

// A worker still running keeps its own connection and its copy of the settings; its result,
// should it ever come, is dropped with the observer. Nothing here waits for it.
TCargaListas::~TCargaListas() = default;

// A pool of its own, so reads left hanging on a silent server take up its threads and not the
// shared pool's.
QThreadPool& TCargaListas::pool() {
    static QThreadPool pool;
    pool.setMaxThreadCount(16);
    return pool;
}

QString TCargaListas::chave() const {
    QString nome;
    (void)m_conexao.nomeBanco(nome);
    // Joins location, database name and user with '|'; concluir stores under this key and
    // guardadas looks it up.
    return m_conexao.LocRem() + u'|' + nome + u'|' + m_conexao.Usuario();
}

std::optional<TListasConfiguracao> TCargaListas::guardadas() const {
    const auto& guardadas = guardadasPorBanco();
    const auto it = guardadas.constFind(chave());
    if (it == guardadas.constEnd()) {
        return std::nullopt;
    }
    return *it;
}

void TCargaListas::esqueceGuardadas() {
    guardadasPorBanco().clear();
}

// A new limit set during a read restarts the timer with the whole new limit, counted from now.
void TCargaListas::setLimite(std::chrono::milliseconds limite) {
    m_limite = limite;
    if (m_tempo.isActive()) {
        m_tempo.start(m_limite);
    }
}

void TCargaListas::novoObservador() {
    m_observador = std::make_unique<QFutureWatcher<Resultado>>();
    connect(m_observador.get(), &QFutureWatcherBase::finished, this, &TCargaListas::concluir);
}

void TCargaListas::carregar() {
    // A call while a read runs is ignored; the running read's result still arrives through
    // carregadas or falhou.
    if (m_carregando) {
        return;
    }
    m_carregando = true;
    // The key is taken now, so the result is stored under the database it was read from even if
    // the connection settings change before it returns.
    m_chaveCarga = chave();
    // The worker gets its own new connection, captured by value, so it can outlive both this
    // object and the timeout.
    std::shared_ptr<TConexao> conexao = m_conexao.novaConexao();
    m_observador->setFuture(QtConcurrent::run(&pool(), [conexao] {
        Resultado r;
        try {
            r.listas = TListasConfiguracao::ler(*conexao);
        } catch (...) {
            r.falha = TFalhaAtualizacao::daExcecaoAtual();
        }
        return r;
    }));
    m_tempo.start(m_limite);
}

void TCargaListas::concluir() {
    // A finished signal that arrives when no read is pending changes nothing.
    if (!m_carregando) {
        return;
    }
    m_tempo.stop();
    m_carregando = false;
    const Resultado r = m_observador->result();
    if (r.falha) {
        Q_EMIT falhou(r.falha);
        return;
    }
    guardadasPorBanco().insert(m_chaveCarga, r.listas);
    Q_EMIT carregadas(r.listas);
}

void TCargaListas::esgotada() {
    if (!m_carregando) {
        return;
    }
    m_carregando = false;
    // The worker goes on alone with its connection; a new observer never hears of it.
    novoObservador();
    // With the limit at 30000 ms the reason reads "nenhuma resposta em 30 s".
    Q_EMIT falhou({TFalhaAtualizacao::Tipo::SemResposta,
                 QStringLiteral("nenhuma resposta em %1 s").arg(double(m_limite.count()) / 1000.0)});
}
