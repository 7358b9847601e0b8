/*
 * Keeps the record of good and failed refreshes that decides what the figures' tooltip says, when
 * the figures count as stale, and whether a failure opens a new report.
 */
#include "gadgets/FrescorDados.h"

#include "platform/FormatSettings.h"

namespace {

QString hora(const QDateTime& momento) {
    return momento.time().toString(plat::FormatSettings().ShortTimeFormat);
}

} // namespace

// Clearing the reported messages lets the next outage be reported again from its first failure.
// FecharAviso is returned only when an outage was under way.
TFrescorDados::Acao TFrescorDados::sucesso(const QDateTime& agora) {
    m_ultimaBoa = agora;
    const bool haviaFalha = emFalha();
    m_falha = {};
    m_falhaDesde = {};
    m_avisadas.clear();
    return haviaFalha ? Acao::FecharAviso : Acao::Nenhuma;
}

// The outage's start comes from its first failure; later failures replace only the reason.
// Failures are told apart by their message alone.
TFrescorDados::Acao TFrescorDados::falha(const TFalhaAtualizacao& f, const QDateTime& agora) {
    if (!emFalha()) {
        m_falhaDesde = agora;
    }
    m_falha = f;
    const QString mensagem = f.mensagem();
    if (m_avisadas.contains(mensagem)) {
        return Acao::Nenhuma;
    }
    m_avisadas.insert(mensagem);
    return Acao::Avisar;
}

QDateTime TFrescorDados::velhoEm(qint64 periodoMs) const {
    if (emFalha() || !m_ultimaBoa.isValid() || periodoMs <= 0) {
        return {};
    }
    // With a 60000 ms period and a last good refresh at 14:00, the figures turn stale after 14:02.
    return m_ultimaBoa.addMSecs(2 * periodoMs);
}

bool TFrescorDados::velho(const QDateTime& agora, qint64 periodoMs) const {
    if (emFalha()) {
        return true;
    }
    const QDateTime limite = velhoEm(periodoMs);
    return limite.isValid() && agora > limite;
}

QString TFrescorDados::dica(const QDateTime& agora, qint64 periodoMs) const {
    if (emFalha()) {
        return QStringLiteral("%1 desde %2: %3")
            .arg(m_falha.estado(), hora(m_falhaDesde), m_falha.motivo);
    }
    if (!m_ultimaBoa.isValid()) {
        return QString();
    }
    if (velho(agora, periodoMs)) {
        return QStringLiteral("Sem atualização desde %1").arg(hora(m_ultimaBoa));
    }
    return QStringLiteral("Atualizado às %1").arg(hora(m_ultimaBoa));
}
