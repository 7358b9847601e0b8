#pragma once

#include "gadgets/AtualizacaoVendas.h"

#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>

class QThreadPool;
class TConexao;

// One entry of a look-up list of the settings dialog: the code the settings store and the text
// the list shows ("01 - Loja Centro").
struct TItemLista {
    QString codigo;
    QString texto;
    // A branch whose code is null: listed, but no stored code ever selects it.
    bool semCodigo = false;

    bool operator==(const TItemLista&) const = default;
};

// The branch and sale-type lists of the settings dialog, as the database has them.
struct TListasConfiguracao {
    // The active branches, in the order the database returns them; each code kept whole.
    QList<TItemLista> filiais;
    // The sale types by code; each code zero-filled to four digits, as the sales total
    // compares it.
    QList<TItemLista> tiposVenda;

    // The position in `filiais` of the first branch whose code equals `codigo`, blanks at the
    // end aside (as a CHAR column pads them), or -1.
    qsizetype posicaoFilial(const QString& codigo) const;

    // Reads both lists on the connection: opens it, runs both look-ups in its one transaction,
    // and detaches again whatever happened. Raises ESemConexao when it cannot be opened, and
    // the database client's error when a look-up fails. Holds the connection's lock meanwhile.
    static TListasConfiguracao ler(TConexao& conexao);
};

// Loads the settings dialog's lists off the UI thread and hands them back to it. Each load
// works on a connection of its own, made from the given one's settings, on a pool of its own:
// the given connection is neither used nor locked. Opening is bounded by the connection's own
// bounds (about 15 s); a load that has not finished within limite() (30 s by default, the
// refresh's bound) counts as failed, and its worker is abandoned with its connection, never
// waited for. The last lists read for a database are kept for the rest of the run, so a later
// dialog on the same database has them at once without reading them again.
//
// Lives on the UI thread; its signals come there, from the event loop.
class TCargaListas : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kLimite{30000};

    // `conexao` must outlive this object; only its settings are read, at each load.
    explicit TCargaListas(const TConexao& conexao, QObject* parent = nullptr);
    ~TCargaListas() override;

    // Starts a load unless one is running.
    void carregar();
    bool carregando() const { return m_carregando; }

    // The lists last read in this run for the database that the connection names, if any.
    std::optional<TListasConfiguracao> guardadas() const;
    // Forgets the lists kept for every database (for tests).
    static void esqueceGuardadas();

    std::chrono::milliseconds limite() const { return m_limite; }
    // Tests make it shorter. A load under way gets the new bound counted from now.
    void setLimite(std::chrono::milliseconds limite);

    // The workers of the loads. Not the shared pool: a worker that hangs on a database is
    // left behind and must not keep later loads from starting.
    static QThreadPool& pool();

Q_SIGNALS:
    void carregadas(const TListasConfiguracao& listas);
    // Why the lists could not be read: the kind of failure and the client's reason (never the
    // password), as a failed refresh reports it.
    void falhou(const TFalhaAtualizacao& falha);

private:
    struct Resultado {
        TListasConfiguracao listas;
        TFalhaAtualizacao falha;
    };

    void novoObservador();
    void concluir();
    void esgotada();
    QString chave() const;

    const TConexao& m_conexao;
    std::unique_ptr<QFutureWatcher<Resultado>> m_observador;
    QTimer m_tempo;
    std::chrono::milliseconds m_limite = kLimite;
    bool m_carregando = false;
    QString m_chaveCarga;
};
