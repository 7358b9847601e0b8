#pragma once

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>

class TConfig;

// The days on which the store sells: some weekdays (every one by default) less a list of
// holidays. Unset, every calendar day counts, as it always did.
class TDiasVenda {
public:
    // Every day a selling day.
    TDiasVenda();
    // From the settings DiasVenda and Feriados (see TConfig). A holiday or a weekday that
    // does not convert raises plat::EConvertError naming it.
    static TDiasVenda daConfig(const TConfig& config);

    // False when every day is a selling day: the counts are then plain calendar days.
    bool definido() const;
    bool vende(const QDate& dia) const;
    // The selling days from primeiro to ultimo, both included (0 when ultimo < primeiro).
    qint64 conta(const QDate& primeiro, const QDate& ultimo) const;

    // ISO weekday (1 Monday ... 7 Sunday).
    bool diaDaSemana(int iso) const { return m_semana[size_t(iso)]; }
    void setDiaDaSemana(int iso, bool vende) { m_semana[size_t(iso)] = vende; }
    const QSet<QDate>& feriados() const { return m_feriados; }
    void setFeriados(const QSet<QDate>& feriados) { m_feriados = feriados; }

    // The settings' texts: empty when every weekday sells / there is no holiday, so an unset
    // choice writes nothing. Holidays in date order, in the short date format.
    QString textoSemana() const;
    QString textoFeriados() const;

private:
    std::array<bool, 8> m_semana; // index 1..7
    QSet<QDate> m_feriados;
};

// Where the store stands against its target today, for the figures a manager acts on: the
// share of the period that has gone by (counted as the projection counts it, so the pace
// mark, the projection and the per-day figure agree), what the total should be by now, what
// is still needed and how much of it per remaining selling day (or business hour, for a
// one-day period), and whether the projection is on pace.
//
// Days: the selling days of the period up to today, today included, against all the selling
// days of the period (calendar days when no selling day is set). Nothing has gone by before
// the period starts, all of it once it is over; a period without a single selling day counts
// as gone by. The per-day figure divides what is needed by the selling days still ahead,
// today included while it is a selling day: the day's sales are not over yet.
// One-day periods: whole business hours of the day, as the projection counts them.
struct TRitmoVendas {
    enum class Ritmo { Nenhum, Abaixo, No, Acima };
    // The projection within this share of the target counts as on pace.
    static constexpr double kTolerancia = 0.02;

    bool temMeta = false;
    double meta = 0;
    double total = 0;
    double tendencia = 0;
    double parcela = 0;   // 0 to 1
    double metaHoje = 0;  // meta × parcela: where the total should be by now
    double falta = 0;     // still needed to reach the target, 0 once reached
    bool atingida = false;
    bool porHora = false; // the remaining units are business hours, not days
    qint64 restantes = 0; // selling days (or business hours) still ahead
    double porUnidade = 0; // falta / restantes; 0 when nothing is ahead
    Ritmo ritmo = Ritmo::Nenhum;

    // At the clock's current moment. Raises plat::EConvertError for settings that do not
    // convert (the dates, hours and selling days).
    static TRitmoVendas calcula(const TConfig& config, double total, double tendencia);
    // The elapsed share of the period, as above.
    static double Parcela(const TConfig& config);
    // The projection by selling days; only for a period counted by days with selling days set.
    static double ProjecaoDiasVenda(const TConfig& config, double total);

    // "no ritmo", "acima do ritmo", "abaixo do ritmo"; empty when there is no pace to tell.
    QString textoRitmo() const;
    // "Meta atingida: 100,4 % — R$ 748.000,00", in the process-wide number format.
    QString textoAtingida() const;
    // The lines of the tooltip over the figures; none without a target.
    QStringList linhasDica() const;
};
