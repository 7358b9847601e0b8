// The "target reached" notice is given once per period and target, remembered in the user's
// state folder across restarts, never in the shared configuration file.

#include "gadgets/AvisoMeta.h"
#include "gadgets/TConfig.h"
#include "support/TestEnv.h"
#include "support/VendasConfig.h"

#include <QtTest>

class TstAvisoMeta : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void oncePerPeriodAndTargetAcrossRestarts() {
        TestEnv env;
        const QByteArray compartilhado = "[GadGetVendas]\r\nMeta=1000\r\n";
        env.writeConfig(compartilhado);
        QCOMPARE(TAvisoMeta::caminhoPadrao(),
                 env.stateDir() + QStringLiteral("/vortena/metas-atingidas"));

        TConfig c = vtest::configVendas();
        c.FMeta = QStringLiteral("1000");
        const QString marco = TAvisoMeta::chave(c);
        {
            TAvisoMeta aviso;
            QVERIFY(aviso.primeiraVez(marco));
            QVERIFY(!aviso.primeiraVez(marco));
        }
        // A restart in the same period: not again.
        TAvisoMeta depois;
        QVERIFY(!depois.primeiraVez(marco));

        // Another target, another branch, another period: each once.
        c.FMeta = QStringLiteral("1200");
        QVERIFY(depois.primeiraVez(TAvisoMeta::chave(c)));
        c.FEmpresa = QStringLiteral("02");
        QVERIFY(depois.primeiraVez(TAvisoMeta::chave(c)));
        c.FDataInicial = QStringLiteral("01/04/2026");
        c.FDataFinal = QStringLiteral("30/04/2026");
        QVERIFY(depois.primeiraVez(TAvisoMeta::chave(c)));
        QVERIFY(!TAvisoMeta().primeiraVez(TAvisoMeta::chave(c)));

        QCOMPARE(env.readConfig(), compartilhado);
    }

    // Two gadgets' worth of memory in one file: what one gave, the other does not give again.
    void anotherRunSeesWhatWasGiven() {
        TestEnv env;
        TAvisoMeta a;
        TAvisoMeta b;
        QVERIFY(b.primeiraVez(QStringLiteral("x"))); // b has read the file before a writes
        QVERIFY(a.primeiraVez(QStringLiteral("y")));
        QVERIFY(!b.primeiraVez(QStringLiteral("y")));
        QVERIFY(!a.primeiraVez(QStringLiteral("x")));
    }

    // A state folder that cannot be made: still only once per run, and no error.
    void unwritableStateStillOncePerRun() {
        TestEnv env;
        QFile bloqueio(env.path(QStringLiteral("arquivo")));
        QVERIFY(bloqueio.open(QIODevice::WriteOnly));
        bloqueio.close();
        TAvisoMeta aviso(env.path(QStringLiteral("arquivo/vortena/metas-atingidas")));
        QVERIFY(aviso.primeiraVez(QStringLiteral("k")));
        QVERIFY(!aviso.primeiraVez(QStringLiteral("k")));
    }

    void relativeStateHomeIsIgnored() {
        TestEnv env;
        qputenv("XDG_STATE_HOME", "relativo");
        QCOMPARE(TAvisoMeta::caminhoPadrao(),
                 QDir::homePath() + QStringLiteral("/.local/state/vortena/metas-atingidas"));
    }
};

QTEST_GUILESS_MAIN(TstAvisoMeta)
#include "tst_avisometa.moc"
