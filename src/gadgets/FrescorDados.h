#pragma once

#include "gadgets/AtualizacaoVendas.h"

#include <QDateTime>
#include <QSet>
#include <QString>

// How fresh the figures on the gadget are: when the last refresh succeeded, and, while
// refreshes fail, since when and why. It decides what the user is told about an outage: the
// first failure of an outage is reported in a box, and so is each different failure after it,
// once; the same failure again adds nothing. A good refresh ends the outage and closes what is
// still open of its report.
class TFrescorDados {
public:
    enum class Acao { Nenhuma, Avisar, FecharAviso };

    // A refresh that succeeded at this moment.
    Acao sucesso(const QDateTime& agora);
    // A refresh that failed at this moment.
    Acao falha(const TFalhaAtualizacao& f, const QDateTime& agora);

    bool emFalha() const { return bool(m_falha); }
    const TFalhaAtualizacao& ultimaFalha() const { return m_falha; }
    const QDateTime& falhaDesde() const { return m_falhaDesde; }
    const QDateTime& ultimaBoa() const { return m_ultimaBoa; }

    // True when the figures should not be trusted at a glance: the last refresh failed, or the
    // last good one is older than two refresh periods (periodoMs 0: no timed refresh, so age
    // alone never makes them stale).
    bool velho(const QDateTime& agora, qint64 periodoMs) const;
    // The moment the figures turn stale by age alone, or an invalid moment when they never do
    // (or already are).
    QDateTime velhoEm(qint64 periodoMs) const;

    // One line about the figures' age for a tooltip: "Atualizado às 14:32", or
    // "Sem conexão desde 14:33: <reason>"; empty before the first refresh ends.
    QString dica(const QDateTime& agora, qint64 periodoMs) const;

private:
    QDateTime m_ultimaBoa;
    QDateTime m_falhaDesde;
    TFalhaAtualizacao m_falha;
    // The messages of this outage already reported.
    QSet<QString> m_avisadas;
};
