/*
 * Works out how far the store is into its sales period and what that means against its target. A
 * count is chosen by the period kind: "0" counts whole business hours of a single day, any other
 * value counts selling days as TDiasVenda defines them from the DiasVenda and Feriados settings.
 * calcula turns that count into the target by now, the shortfall, the amount needed per unit ahead
 * and the pace word; the text methods only format those fields. Every count reads the clock
 * through plat::Date or plat::Now, so results depend on the moment of the call.
 */
#include "gadgets/RitmoVendas.h"

#include "gadgets/TConfig.h"
#include "platform/SysUtils.h"

#include <QList>
#include <algorithm>

namespace {

const QString kFormatoValor = QStringLiteral("#,###0.00");

QDateTime noDia(const QDate& dia, const QTime& hora = QTime(0, 0)) {
    return QDateTime(dia, hora);
}

// The message names the raw value, the setting's key and what the value was expected to be.
plat::EConvertError valorInvalido(const QString& valor, const char* chave, const char* oQueNaoE) {
    return plat::EConvertError(QStringLiteral("O valor '%1' de %2 não é %3")
                                   .arg(valor, QLatin1String(chave), QString::fromUtf8(oQueNaoE)));
}

// How far into its period the store is, in the units the projection counts.
struct Contagem {
    double parcela = 0;
    qint64 restantes = 0;
    bool porHora = false;
};

Contagem contaDias(const TConfig& c) {
    const QDate inicio = ValorConfig::data(c.FDataInicial, "DataInicial");
    const QDate fim = ValorConfig::data(c.FDataFinal, "DataFinal");
    const QDate hoje = plat::Date();
    const TDiasVenda dias = TDiasVenda::daConfig(c);
    Contagem k;
    // Before the period starts nothing has passed and all its selling days are still ahead.
    if (hoje < inicio) {
        k.restantes = dias.conta(inicio, fim);
        return k;
    }
    // After the period ends all of it has passed and nothing is ahead.
    if (hoje > fim) {
        k.parcela = 1;
        return k;
    }
    // Today is counted among the days ahead while it is a selling day, because its sales are not
    // over yet.
    k.restantes = dias.conta(hoje, fim);
    if (dias.definido()) {
        const qint64 todos = dias.conta(inicio, fim);
        // E.g. 8 selling days in the period, 3 of them from the start up to today: 3 / 8 = 0.375.
        // A period with no selling day counts as fully passed.
        k.parcela = todos > 0 ? double(dias.conta(inicio, hoje)) / double(todos) : 1.0;
    } else {
        // Exactly the projection's counts: the day before the start to today, and to the end.
        const QDateTime vespera = noDia(inicio.addDays(-1));
        // E.g. start on the 1st, today the 10th, end on the 30th: from the day before the start
        // that is 10 of 30 days, 0.333; min caps rounding past 1.
        const qint64 numDias = plat::DaysBetween(vespera, noDia(hoje));
        const qint64 todos = plat::DaysBetween(vespera, noDia(fim));
        k.parcela = todos > 0 ? std::min(1.0, double(numDias) / double(todos)) : 1.0;
    }
    return k;
}

Contagem contaHoras(const TConfig& c) {
    const QDate dia = ValorConfig::data(c.FDataInicial, "DataInicial");
    const QTime abre = ValorConfig::hora(c.FHoraIniExp, "HoraIniExp");
    const QTime fecha = ValorConfig::hora(c.FHoraFimExp, "HoraFimExp");
    const QDateTime agora = plat::Now();
    const QDate hoje = agora.date();
    const QTime hora = agora.time();
    // The business hours of the period's single day, from opening to closing.
    const qint64 horas = plat::HoursBetween(noDia(dia, abre), noDia(dia, fecha));
    Contagem k;
    k.porHora = true;
    // Before the day, or before opening on it, nothing has passed and every hour is ahead.
    if (hoje < dia || (hoje == dia && hora < abre)) {
        k.restantes = horas;
        return k;
    }
    // On a later day, or past closing, the whole day counts as passed.
    if (hoje > dia || hora > fecha) {
        k.parcela = 1;
        return k;
    }
    // E.g. opening at 08:00, closing at 18:00 (10 h), now 13:30: 5 whole hours have passed, so the
    // share is 0.5 and 5 hours remain.
    const qint64 numHoras = plat::HoursBetween(noDia(hoje, abre), noDia(hoje, hora));
    // Unlike the day count, a day with no business hours gives a share of 0, not 1.
    k.parcela = horas > 0 ? std::min(1.0, double(numHoras) / double(horas)) : 0.0;
    k.restantes = std::max<qint64>(0, horas - numHoras);
    return k;
}

Contagem conta(const TConfig& c) {
    return c.FPeriodo == QLatin1String("0") ? contaHoras(c) : contaDias(c);
}

} // namespace

TDiasVenda::TDiasVenda() {
    m_semana.fill(true);
    // Index 0 is unused; Monday to Sunday (1..7) all sell by default.
    m_semana[0] = false;
}

TDiasVenda TDiasVenda::daConfig(const TConfig& c) {
    TDiasVenda d;
    const QString semana = plat::Trim(c.FDiasVenda);
    if (!semana.isEmpty()) {
        d.m_semana.fill(false);
        bool algum = false;
        // Weekdays are separated by pipes, with empty parts skipped, so "|1|2|3|" (the form
        // textoSemana writes) reads back the same.
        for (const QString& parte : semana.split(u'|', Qt::SkipEmptyParts)) {
            bool ok = false;
            const int iso = plat::Trim(parte).toInt(&ok);
            if (!ok || iso < 1 || iso > 7) {
                throw valorInvalido(c.FDiasVenda, "DiasVenda",
                                    "uma lista de dias da semana (1 segunda a 7 domingo)");
            }
            d.m_semana[size_t(iso)] = true;
            algum = true;
        }
        // A text made only of pipes names no day, and it is refused rather than read as "every
        // day".
        if (!algum) {
            throw valorInvalido(c.FDiasVenda, "DiasVenda",
                                "uma lista de dias da semana (1 segunda a 7 domingo)");
        }
    }
    // The dates between runs of semicolons and blanks.
    const QStringList feriados =
        plat::SplitOnRuns(c.FFeriados, [](QChar ch) { return ch == u';' || ch.isSpace(); });
    // Each holiday is parsed in the short date format; a failure is raised again naming the
    // holiday's own text, not the whole list.
    for (const QString& parte : feriados) {
        try {
            d.m_feriados.insert(plat::StrToDate(parte));
        } catch (const plat::EConvertError&) {
            throw valorInvalido(parte, "Feriados", "uma data válida");
        }
    }
    return d;
}

bool TDiasVenda::definido() const {
    // The weekday check skips index 0, which no ISO weekday uses.
    return !m_feriados.isEmpty() ||
           !std::all_of(m_semana.begin() + 1, m_semana.end(), [](bool v) { return v; });
}

bool TDiasVenda::vende(const QDate& dia) const {
    return m_semana[size_t(dia.dayOfWeek())] && !m_feriados.contains(dia);
}

qint64 TDiasVenda::conta(const QDate& primeiro, const QDate& ultimo) const {
    if (!primeiro.isValid() || !ultimo.isValid() || ultimo < primeiro) {
        return 0;
    }
    // Both ends are included; e.g. from the 1st to the 17th is 17 days.
    const qint64 dias = primeiro.daysTo(ultimo) + 1;
    if (!definido()) {
        return dias;
    }
    // Whole weeks at once, then the days left over, then the holidays that fall on a
    // selling weekday inside the range: a period of any length costs the same.
    const qint64 porSemana = std::count(m_semana.begin() + 1, m_semana.end(), true);
    // E.g. Monday to Saturday selling (6 a week) over 17 days: 2 whole weeks give 12, and the 3
    // days left over are checked one at a time below.
    qint64 n = (dias / 7) * porSemana;
    // The leftover days start right after the whole weeks; primeiro + 14 days falls on the same
    // weekdays as the first three days.
    for (QDate d = primeiro.addDays((dias / 7) * 7); d <= ultimo; d = d.addDays(1)) {
        n += m_semana[size_t(d.dayOfWeek())] ? 1 : 0;
    }
    // Only holidays on selling weekdays are taken off; the others were never counted. A set holds
    // each date once, so none is taken off twice.
    for (const QDate& f : m_feriados) {
        if (f >= primeiro && f <= ultimo && m_semana[size_t(f.dayOfWeek())]) {
            --n;
        }
    }
    return n;
}

QString TDiasVenda::textoSemana() const {
    // Returns empty when every weekday sells; otherwise the pipe form daConfig reads.
    if (std::all_of(m_semana.begin() + 1, m_semana.end(), [](bool v) { return v; })) {
        return QString();
    }
    QString texto = QStringLiteral("|");
    for (int iso = 1; iso <= 7; ++iso) {
        if (m_semana[size_t(iso)]) {
            texto += QString::number(iso) + QLatin1Char('|');
        }
    }
    return texto;
}

QString TDiasVenda::textoFeriados() const {
    QList<QDate> datas(m_feriados.begin(), m_feriados.end());
    // Sorted because a set has no defined order and the text should read in date order.
    std::sort(datas.begin(), datas.end());
    QStringList textos;
    for (const QDate& d : datas) {
        textos << plat::DateToStr(d);
    }
    return textos.join(QLatin1Char(';'));
}

double TRitmoVendas::Parcela(const TConfig& config) {
    return conta(config).parcela;
}

double TRitmoVendas::ProjecaoDiasVenda(const TConfig& c, double total) {
    const QDate inicio = ValorConfig::data(c.FDataInicial, "DataInicial");
    const QDate fim = ValorConfig::data(c.FDataFinal, "DataFinal");
    const QDate hoje = plat::Date();
    const TDiasVenda dias = TDiasVenda::daConfig(c);
    // Before the period there is no projection; after it, or with no selling day in it, the
    // projection is the total itself.
    if (hoje < inicio) {
        return 0;
    }
    const qint64 todos = dias.conta(inicio, fim);
    if (hoje > fim || todos == 0) {
        return total;
    }
    const qint64 decorridos = dias.conta(inicio, hoje);
    if (decorridos <= 0) {
        return 0;
    }
    // E.g. 10,000 sold over 4 of 20 selling days projects 20 × 2,500 = 50,000. With no selling day
    // passed yet the projection is 0.
    return double(todos) * (total / double(decorridos));
}

TRitmoVendas TRitmoVendas::calcula(const TConfig& config, double total, double tendencia) {
    TRitmoVendas r;
    r.total = total;
    r.tendencia = tendencia;
    r.meta = ValorConfig::numero(config.FMeta, "Meta");
    r.temMeta = r.meta > 0;
    // The share and the units ahead are filled even without a target; scripts read them either
    // way.
    const Contagem k = conta(config);
    r.parcela = k.parcela;
    r.porHora = k.porHora;
    r.restantes = k.restantes;
    if (!r.temMeta) {
        return r;
    }
    // E.g. a target of 30,000 at share 0.4 means 12,000 should be sold by now.
    r.metaHoje = r.meta * r.parcela;
    r.atingida = total >= r.meta;
    r.falta = r.atingida ? 0 : r.meta - total;
    // E.g. 18,000 still missing over 6 selling days gives 3,000 a day.
    r.porUnidade = r.restantes > 0 ? r.falta / double(r.restantes) : 0;
    if (r.parcela > 0) {
        // The projection against the target; e.g. 30,900 against 30,000 gives 0.03, beyond the
        // 0.02 tolerance, so Acima.
        const double desvio = tendencia / r.meta - 1;
        r.ritmo = desvio > kTolerancia    ? Ritmo::Acima
                  : desvio < -kTolerancia ? Ritmo::Abaixo
                                          : Ritmo::No;
    }
    return r;
}

QString TRitmoVendas::textoRitmo() const {
    switch (ritmo) {
    case Ritmo::No:
        return QStringLiteral("no ritmo");
    case Ritmo::Acima:
        return QStringLiteral("acima do ritmo");
    case Ritmo::Abaixo:
        return QStringLiteral("abaixo do ritmo");
    case Ritmo::Nenhum:
        break;
    }
    return QString();
}

QString TRitmoVendas::textoAtingida() const {
    // Without a target the share is 0 instead of dividing by zero.
    const double porcentagem = temMeta ? total * 100 / meta : 0;
    return QStringLiteral("Meta atingida: %1 % — R$ %2")
        .arg(plat::FormatFloat(QStringLiteral("##0.0"), porcentagem),
             plat::FormatFloat(kFormatoValor, total));
}

QStringList TRitmoVendas::linhasDica() const {
    QStringList linhas;
    if (!temMeta) {
        return linhas;
    }
    const QString palavra = textoRitmo();
    if (!palavra.isEmpty()) {
        // The pace word starts the tooltip, capitalised.
        linhas << palavra.left(1).toUpper() + palavra.mid(1);
    }
    linhas << (porHora ? QStringLiteral("Meta até agora: R$ ") : QStringLiteral("Meta até hoje: R$ ")) +
                  plat::FormatFloat(kFormatoValor, metaHoje);
    // Once reached, the summary line replaces the shortfall and per-unit lines.
    if (atingida) {
        linhas << textoAtingida();
        return linhas;
    }
    linhas << QStringLiteral("Falta R$ %1 para a meta").arg(plat::FormatFloat(kFormatoValor, falta));
    if (restantes > 0) {
        linhas << (porHora ? QStringLiteral("R$ %1 por hora até o fim do expediente")
                           : QStringLiteral("R$ %1 por dia até o fim do período"))
                      .arg(plat::FormatFloat(kFormatoValor, porUnidade));
    }
    return linhas;
}
