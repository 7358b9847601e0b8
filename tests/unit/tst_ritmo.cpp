// The pace on a fixed clock: the elapsed share of the period, the selling days still ahead
// and the projection, with and without selling days and holidays; the words and lines a
// manager reads.

#include "gadgets/ClassNuvoroVendas.h"
#include "gadgets/RitmoVendas.h"
#include "gadgets/TConfig.h"
#include "platform/SysUtils.h"
#include "support/VendasConfig.h"

#include <QtTest>

namespace {

// A time in 2026, at noon unless an hour is given.
QDateTime em(int d, int m, int h = 12, int min = 0) {
    return QDateTime(QDate(2026, m, d), QTime(h, min));
}

// March 2026 starts on a Sunday: with Monday to Saturday it has 26 selling days.
const QString kSegASab = QStringLiteral("|1|2|3|4|5|6|");

} // namespace

// Each test sets the fixed clock for itself; calcula and Projecao work out the share of the period
// from that clock.
class TstRitmo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function; settings such as "10/03/2026" and "1234,5" and the expected
    // "R$ 312.419,35" texts are written in that locale's format.
    void init() {
        plat::setFormatSettings(plat::TFormatSettings::forLocale(QStringLiteral("pt_BR")));
    }
    // Resets the fixed clock with an empty QDateTime after each test, so no test runs on the time
    // set by the test before it.
    void cleanup() { plat::setFixedNow(QDateTime()); }

    // Worked on March 2026, whose Sundays are the 1st, 8th, 15th, 22nd and 29th. Monday to
    // Saturday on the 10th: days 2–7, 9 and 10 are gone (8 of 26). The 10th through the 31st minus
    // three Sundays leaves 19 ahead, so today counts both as gone and as ahead, and the factor is
    // 26/8. Calendar days on the 10th: 10/31 gone, the 10th through the 31st is 22 days ahead, and
    // the factor is 31/10 = 3.1.
    void shareAndDaysAhead_data() {
        QTest::addColumn<QStringList>("settings"); // over March 2026 by days
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<double>("parcela");
        QTest::addColumn<qint64>("restantes");
        QTest::addColumn<double>("factor"); // projection / total

        const QString semana = QStringLiteral("DiasVenda=") + kSegASab;
        const QString feriado10 = QStringLiteral("Feriados=10/03/2026");
        QTest::newRow("calendar days, 10th of 31") << QStringList{} << em(10, 3) << 10.0 / 31 << 22LL << 3.1;
        QTest::newRow("Mon-Sat, 10th: 8 of 26 gone, today still ahead")
            << QStringList{semana} << em(10, 3) << 8.0 / 26 << 19LL << 26.0 / 8;
        QTest::newRow("Mon-Sat, today a holiday: not gone, not ahead")
            << QStringList{semana, feriado10} << em(10, 3) << 7.0 / 25 << 18LL << 25.0 / 7;
        QTest::newRow("a holiday on a Sunday changes nothing")
            << QStringList{semana, QStringLiteral("Feriados=08/03/2026")} << em(10, 3)
            << 8.0 / 26 << 19LL << 26.0 / 8;
        // Holidays on the 10th and 11th, with now on the 12th: 24 selling days. Days 2–7, 9 and 12
        // are gone, which makes 8. Days 12–31 minus three Sundays leaves 17 ahead, and the factor
        // is 24/8 = 3.
        QTest::newRow("holidays as typed: blanks, several, any order")
            << QStringList{semana, QStringLiteral("Feriados= 11/3/2026 ; 10/03/2026;")} << em(12, 3)
            << 8.0 / 24 << 17LL << 24.0 / 8;
        // No selling day gone gives a share of 0, so the projection (factor 0) is 0 too.
        QTest::newRow("Mon-Sat, first day a Sunday: nothing gone yet")
            << QStringList{semana} << em(1, 3) << 0.0 << 26LL << 0.0;
        QTest::newRow("Mon-Sat, last day") << QStringList{semana} << em(31, 3) << 1.0 << 1LL << 1.0;
        QTest::newRow("Mon-Sat, after the end") << QStringList{semana} << em(15, 4) << 1.0 << 0LL << 1.0;
        QTest::newRow("Mon-Sat, before the start")
            << QStringList{semana} << em(27, 2) << 0.0 << 26LL << 0.0;
        QTest::newRow("calendar days, after the end") << QStringList{} << em(1, 4) << 1.0 << 0LL << 1.0;
        QTest::newRow("calendar days, day before the start")
            << QStringList{} << em(28, 2) << 0.0 << 31LL << 0.0;
        QTest::newRow("all seven weekdays is calendar days")
            << QStringList{QStringLiteral("DiasVenda=|7|6|5|4|3|2|1|")} << em(10, 3) << 10.0 / 31
            << 22LL << 3.1;
        // Monday to Friday over Saturday 7th to Sunday 8th has no selling day at all. The whole
        // period counts as gone, with nothing ahead, so the projection is the total as it stands.
        QTest::newRow("a weekend with no selling day counts as gone by")
            << QStringList{QStringLiteral("DiasVenda=|1|2|3|4|5|"),
                           QStringLiteral("DataInicial=07/03/2026"),
                           QStringLiteral("DataFinal=08/03/2026")}
            << em(7, 3) << 1.0 << 0LL << 1.0;
        // 10:30 within 08–18 gives 2 of 10 hours gone (8h and 9h) and 8 ahead (10h through 17h),
        // so the hour under way is not counted as gone. The factor is 1/0.2 = 5, and the holiday
        // on that day is ignored.
        QTest::newRow("one day by business hours, 10:30 of 08-18 (selling days play no part)")
            << QStringList{semana, QStringLiteral("Periodo=0"), QStringLiteral("DataInicial=10/03/2026"),
                           QStringLiteral("DataFinal=10/03/2026"), feriado10}
            << em(10, 3, 10, 30) << 0.2 << 8LL << 5.0;
        QTest::newRow("one day by business hours, after closing")
            << QStringList{QStringLiteral("Periodo=0"), QStringLiteral("DataInicial=10/03/2026"),
                           QStringLiteral("DataFinal=10/03/2026")}
            << em(10, 3, 19) << 1.0 << 0LL << 1.0;
    }

    // With a target of 1000 and a total of 400: metaHoje is 1000 × parcela, falta is 600, and
    // porUnidade divides 600 by the units ahead, or is 0 when none are left. For Monday to
    // Saturday on the 10th that is 600/19.
    void shareAndDaysAhead() {
        QFETCH(QStringList, settings);
        QFETCH(QDateTime, now);
        QFETCH(double, parcela);
        QFETCH(qint64, restantes);
        QFETCH(double, factor);
        TConfig c = vtest::configVendas();
        vtest::aplicar(c, settings);
        c.FMeta = QStringLiteral("1000");
        plat::setFixedNow(now);

        const double tendencia = TVendasNuvoro::Projecao(c, 400);
        QVERIFY2(qAbs(tendencia - factor * 400) < 1e-9, qPrintable(QString::number(tendencia)));
        const TRitmoVendas r = TRitmoVendas::calcula(c, 400, tendencia);
        QVERIFY2(qAbs(r.parcela - parcela) < 1e-12, qPrintable(QString::number(r.parcela)));
        QCOMPARE(r.restantes, restantes);
        QVERIFY(qAbs(r.metaHoje - 1000 * parcela) < 1e-9);
        QCOMPARE(r.falta, 600.0);
        QCOMPARE(r.porUnidade, restantes > 0 ? 600.0 / double(restantes) : 0.0);
        // The mark and the projection agree: on the mark means a projection on the target.
        if (parcela > 0 && parcela < 1 && factor > 0) {
            // Inside the period the factor is 1/parcela, so projecting metaHoje gives 1000 ×
            // parcela / parcela = the target.
            QVERIFY(qAbs(TVendasNuvoro::Projecao(c, r.metaHoje) - 1000) < 1e-6);
        }
    }

    // The counts over long periods, against a day-by-day walk.
    void countMatchesDayByDay() {
        TConfig c = vtest::configVendas();
        c.FDiasVenda = QStringLiteral("|1|3|5|6|");
        c.FFeriados = QStringLiteral("01/01/2026;21/04/2026;25/12/2026;26/12/2026;27/12/2026");
        const TDiasVenda dias = TDiasVenda::daConfig(c);
        QVERIFY(dias.definido());
        const QDate base(2025, 12, 20);
        for (int inicio = 0; inicio < 30; inicio += 3) {
            for (int fim = inicio - 2; fim < 400; fim += 37) {
                const QDate a = base.addDays(inicio), b = base.addDays(fim);
                qint64 esperado = 0;
                for (QDate d = a; d <= b; d = d.addDays(1)) {
                    esperado += dias.vende(d) ? 1 : 0;
                }
                QCOMPARE(dias.conta(a, b), esperado);
            }
        }
    }

    // Weekdays come back sorted and holidays in date order, whatever order they were typed in.
    void settingsRoundTripAndRefuseNonsense() {
        TConfig c;
        c.FDiasVenda = QStringLiteral("|6|1|2|");
        c.FFeriados = QStringLiteral("25/12/2026;01/01/2026");
        const TDiasVenda d = TDiasVenda::daConfig(c);
        QCOMPARE(d.textoSemana(), QStringLiteral("|1|2|6|"));
        QCOMPARE(d.textoFeriados(), QStringLiteral("01/01/2026;25/12/2026"));
        QVERIFY(!d.vende(QDate(2026, 3, 8)));  // a Sunday
        QVERIFY(!d.vende(QDate(2026, 12, 25))); // a Friday, and a holiday
        QVERIFY(d.vende(QDate(2026, 3, 9)));
        // Unset writes nothing.
        QCOMPARE(TDiasVenda().textoSemana(), QString());
        QCOMPARE(TDiasVenda().textoFeriados(), QString());

        // An unknown weekday number, a word, an empty entry between bars, an impossible date and a
        // date with the wrong separator are each refused. The error names the setting at fault;
        // QFAIL shows the weekday text, which is empty for the holiday rows.
        for (const auto& [semana, feriados, culpado] :
             {std::tuple{"|8|", "", "DiasVenda"}, std::tuple{"|seg|", "", "DiasVenda"},
              std::tuple{"|", "", "DiasVenda"}, std::tuple{"", "31/02/2026", "Feriados"},
              std::tuple{"", "25-12-2026", "Feriados"}}) {
            c.FDiasVenda = QLatin1String(semana);
            c.FFeriados = QLatin1String(feriados);
            try {
                TDiasVenda::daConfig(c);
                QFAIL(semana);
            } catch (const plat::EConvertError& e) {
                QVERIFY2(e.message().contains(QLatin1String(culpado)), qPrintable(e.message()));
            }
        }
    }

    // On the 13th of 31 days with a target of 745000: a projection within 1.9 % of the target is
    // "no ritmo", and 3 % away is above or below. The first row is only 408 over, about 0.05 %.
    void paceWordHasASmallTolerance_data() {
        QTest::addColumn<double>("tendencia");
        QTest::addColumn<QString>("palavra");
        // The store exactly on pace on the 13th of a 31-day month.
        QTest::newRow("745.408 against 745.000") << 745408.0 << "no ritmo";
        QTest::newRow("1,9 % above") << 745000.0 * 1.019 << "no ritmo";
        QTest::newRow("1,9 % below") << 745000.0 * 0.981 << "no ritmo";
        QTest::newRow("3 % above") << 745000.0 * 1.03 << "acima do ritmo";
        QTest::newRow("3 % below") << 745000.0 * 0.97 << "abaixo do ritmo";
    }

    // The total passed is the share of the projection gone by the 13th (13/31 of it), so the total
    // and the projection agree.
    void paceWordHasASmallTolerance() {
        QFETCH(double, tendencia);
        QFETCH(QString, palavra);
        TConfig c = vtest::configVendas();
        c.FMeta = QStringLiteral("745000");
        plat::setFixedNow(em(13, 3));
        QCOMPARE(TRitmoVendas::calcula(c, tendencia * 13 / 31, tendencia).textoRitmo(), palavra);
    }

    // metaHoje is 745000 × 13/31 = 312419.35 and falta is 745000 − 312000 = 433000. That gives
    // 433000/19 = 22789.47 per day. The projection, 312000 × 31/13 = 744000, is within tolerance,
    // so the word is "No ritmo".
    void tooltipLines() {
        TConfig c = vtest::configVendas();
        c.FMeta = QStringLiteral("745000");
        plat::setFixedNow(em(13, 3));
        // 13 of 31 days gone; 19 days ahead, the 13th included.
        const double total = 312000;
        TRitmoVendas r = TRitmoVendas::calcula(c, total, TVendasNuvoro::Projecao(c, total));
        QCOMPARE(r.linhasDica(), (QStringList{QStringLiteral("No ritmo"),
                                              QStringLiteral("Meta até hoje: R$ 312.419,35"),
                                              QStringLiteral("Falta R$ 433.000,00 para a meta"),
                                              QStringLiteral("R$ 22.789,47 por dia até o fim do período")}));

        // Reached: said instead of what is missing, and no per-day figure.
        r = TRitmoVendas::calcula(c, 748000, TVendasNuvoro::Projecao(c, 748000));
        // 748000/745000 is 100.4 %. mid(2) skips the pace word and the metaHoje line.
        QVERIFY(r.atingida);
        QCOMPARE(r.linhasDica().mid(2),
                 QStringList{QStringLiteral("Meta atingida: 100,4 % — R$ 748.000,00")});

        // After the end, not reached: nothing is left to divide.
        plat::setFixedNow(em(2, 4));
        // After the end the share is 1, so metaHoje is the whole target and the projection equals
        // the 700000 total, which is 6 % below the target. With no days ahead, the per-day line is
        // left out.
        r = TRitmoVendas::calcula(c, 700000, TVendasNuvoro::Projecao(c, 700000));
        QCOMPARE(r.linhasDica(), (QStringList{QStringLiteral("Abaixo do ritmo"),
                                              QStringLiteral("Meta até hoje: R$ 745.000,00"),
                                              QStringLiteral("Falta R$ 45.000,00 para a meta")}));

        // Before the start there is no pace yet.
        plat::setFixedNow(em(20, 2));
        // Before the start the pace is Nenhum and no pace word is shown, so the metaHoje line
        // comes first.
        r = TRitmoVendas::calcula(c, 0, 0);
        QCOMPARE(r.ritmo, TRitmoVendas::Ritmo::Nenhum);
        QCOMPARE(r.linhasDica().first(), QStringLiteral("Meta até hoje: R$ 0,00"));

        // One day by business hours: per hour.
        c.FPeriodo = QStringLiteral("0");
        c.FDataInicial = c.FDataFinal = QStringLiteral("10/03/2026");
        c.FMeta = QStringLiteral("1000");
        plat::setFixedNow(em(10, 3, 10, 30));
        // A share of 0.2 gives metaHoje 200 and falta 800, spread over the 8 hours ahead as 100
        // per hour. The projection, 200 × 5 = 1000, meets the target.
        r = TRitmoVendas::calcula(c, 200, TVendasNuvoro::Projecao(c, 200));
        QCOMPARE(r.linhasDica(), (QStringList{QStringLiteral("No ritmo"),
                                              QStringLiteral("Meta até agora: R$ 200,00"),
                                              QStringLiteral("Falta R$ 800,00 para a meta"),
                                              QStringLiteral("R$ 100,00 por hora até o fim do expediente")}));
    }

    // A target of zero or below means there is no target: no metaHoje, no pace and no tooltip
    // lines. A target that does not convert throws instead of counting as no target.
    void noTargetNoPace() {
        TConfig c = vtest::configVendas();
        plat::setFixedNow(em(10, 3));
        for (const char* meta : {"0", "-5"}) {
            c.FMeta = QLatin1String(meta);
            const TRitmoVendas r = TRitmoVendas::calcula(c, 500, 1550);
            QVERIFY(!r.temMeta);
            QCOMPARE(r.metaHoje, 0.0);
            QCOMPARE(r.ritmo, TRitmoVendas::Ritmo::Nenhum);
            QVERIFY(r.linhasDica().isEmpty());
        }
        c.FMeta = QStringLiteral("abc");
        QVERIFY_THROWS_EXCEPTION(plat::EConvertError, TRitmoVendas::calcula(c, 500, 1550));
    }
};

// Makes a main with QCoreApplication and no GUI. The .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TstRitmo)
#include "tst_ritmo.moc"
