// vortena-report as a process: figures formatted with the system's locale, raw numbers in
// JSON, and a clear message with its own exit status for every way it can fail.

#include "support/ErpFixture.h"
#include "support/TestEnv.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

namespace {

// Outcome of one run of the report process. An exitCode of -1 means it did not exit normally: it
// timed out, crashed or never started.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs vortena-report from VORTENA_BIN_DIR with the given arguments, under the given LANG. The
// default is Brazilian Portuguese, whose formats every expected text below uses.
Run runReport(const QStringList& args, const QString& lang = QStringLiteral("pt_BR.UTF-8")) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL, LC_NUMERIC and LC_TIME take precedence over LANG in the POSIX locale order, so they
    // are removed. Otherwise the caller's shell could change the number and date formats the
    // report sees.
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_NUMERIC"));
    env.remove(QStringLiteral("LC_TIME"));
    env.insert(QStringLiteral("LANG"), lang);
    p.setProcessEnvironment(env);
    p.start(QString::fromLocal8Bit(qgetenv("VORTENA_BIN_DIR")) + QStringLiteral("/vortena-report"),
            args);
    Run r;
    // After 60 seconds the run gives up and returns the default Run, with empty output and exit
    // code -1, so every later comparison fails.
    if (!p.waitForFinished(60000)) {
        return r;
    }
    // A crash is reported as -1 so that it can never match an expected exit status such as 0.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Both streams are decoded as UTF-8 to match the UTF-8 locale passed in LANG. The expected
    // texts contain accented labels such as "Período".
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace

class TstReport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Builds one database file for every test in this class. Branch 07 has two orders on 5 March
    // 2001, and branch 08 has 0.1 on 5 March and 0.2 on 6 March. Each test then only writes its
    // own settings file pointing at m_path.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.freshPath();
        vtest::ErpFixture db(m_path);
        db.addOperacao(QStringLiteral("5102"));
        db.addFilial(QStringLiteral("07"), QStringLiteral("Loja Paraná"));
        vtest::Pedido p;
        p.codEmpresa = QStringLiteral("07");
        p.dataPedido = QDate(2001, 3, 5);
        // Together with the 0.11 below this gives 1234568.001, which the report rounds to the
        // cent: 1.234.568,00 in text and 1234568 in JSON.
        p.totalPedido = 1234567.891;
        db.addPedido(p);
        p.totalPedido = 0.11;
        db.addPedido(p);
        // Two days whose sum is not a binary fraction: 0.1 + 0.2 is 0.30000000000000004.
        db.addFilial(QStringLiteral("08"), QStringLiteral("Loja Centro"));
        // The same Pedido is reused, so the fields not set again keep the values they had for
        // branch 07.
        p.codEmpresa = QStringLiteral("08");
        p.totalPedido = 0.1;
        db.addPedido(p);
        p.dataPedido = QDate(2001, 3, 6);
        p.totalPedido = 0.2;
        db.addPedido(p);
        db.detach();
    }

    // A period long past, so the projection is the total whatever the clock says.
    void figures() {
        TestEnv env;
        // The file is read back after the runs to check that the report never rewrites it.
        env.writeConfig(config(QStringLiteral("Meta=2500000\r\n")));
        const QByteArray before = env.readConfig();
        Run r = runReport({});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        // The figures follow from the fixture: 1234568 of 2500000 is 49.3827%, shown as 49,38%,
        // and 2500000 - 1234568 leaves 1265432 to go. Values are right-aligned to the widest one,
        // 12 characters here.
        QCOMPARE(r.out, QStringLiteral("Período    01/03/2001 a 31/03/2001\n"
                                       "Filial     Loja Paraná\n"
                                       "Vendas     1.234.568,00\n"
                                       "Tendência  1.234.568,00\n"
                                       "Meta       2.500.000,00\n"
                                       "Atingido         49,38%\n"
                                       "Meta hoje  2.500.000,00\n"
                                       "Falta      1.265.432,00\n"
                                       "Ritmo      abaixo do ritmo\n"));

        r = runReport({QStringLiteral("--json")});
        QCOMPARE(r.exitCode, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(o.value(QStringLiteral("total")).toDouble(), 1234568.0);
        QCOMPARE(o.value(QStringLiteral("projection")).toDouble(), 1234568.0);
        QCOMPARE(o.value(QStringLiteral("target")).toDouble(), 2500000.0);
        QCOMPARE(o.value(QStringLiteral("branch_name")).toString(), QStringLiteral("Loja Paraná"));
        // An exact comparison with 49.38 works only because the JSON carries the percentage
        // already rounded to two decimals.
        QCOMPARE(o.value(QStringLiteral("percentage")).toDouble(), 49.38);
        QCOMPARE(o.value(QStringLiteral("period_start")).toString(), QStringLiteral("2001-03-01"));
        QCOMPARE(o.value(QStringLiteral("period_end")).toString(), QStringLiteral("2001-03-31"));

        // The same settings under English regional settings: the stored dates do not convert.
        r = runReport({}, QStringLiteral("en_US.UTF-8"));
        QCOMPARE(r.exitCode, 6);
        QVERIFY2(r.err.contains(QStringLiteral("31/03/2001")), qPrintable(r.err));
        QCOMPARE(env.readConfig(), before); // the report only reads
    }

    // Scripts get amounts to the cent, without binary noise, and ISO dates whatever the
    // regional settings; the text keeps the regional formats.
    void jsonForScripts() {
        TestEnv env;
        QByteArray cfg = config(QStringLiteral("Meta=0,7\r\n"));
        // Switches the settings to branch 08, whose two orders sum to 0.1 + 0.2. Meta=0,7 uses the
        // decimal comma of pt_BR.
        cfg.replace("Empresa=07", "Empresa=08");
        env.writeConfig(cfg);
        Run r = runReport({QStringLiteral("--json")});
        QCOMPARE(r.exitCode, 0);
        // The keys come out sorted and compact, as QJsonDocument writes a QJsonObject. The period
        // is over, so elapsed_share is 1, units_ahead is 0 and needed_per_unit is null. 0.3 of 0.7
        // is 42.857%, shown as 42.86, and 0.4 is missing.
        QCOMPARE(r.out, QStringLiteral("{\"branch_code\":\"08\",\"branch_name\":\"Loja Centro\","
                                       "\"elapsed_share\":1,\"missing\":0.4,"
                                       "\"needed_per_unit\":null,\"pace\":\"below\","
                                       "\"percentage\":42.86,\"period_end\":\"2001-03-31\","
                                       "\"period_start\":\"2001-03-01\",\"projection\":0.3,"
                                       "\"target\":0.7,\"target_reached\":false,"
                                       "\"target_today\":0.7,\"total\":0.3,\"unit\":\"day\","
                                       "\"units_ahead\":0}\n"));
        r = runReport({});
        QCOMPARE(r.exitCode, 0);
        // The widest value here is "42,86%", 6 characters, so every figure is padded to that width
        // after the 11-character label.
        QCOMPARE(r.out, QStringLiteral("Período    01/03/2001 a 31/03/2001\n"
                                       "Filial     Loja Centro\n"
                                       "Vendas       0,30\n"
                                       "Tendência    0,30\n"
                                       "Meta         0,70\n"
                                       "Atingido   42,86%\n"
                                       "Meta hoje    0,70\n"
                                       "Falta        0,40\n"
                                       "Ritmo      abaixo do ritmo\n"));
    }

    // The store's selling days from the file: a period still to come (March 2101, Monday to
    // Saturday, less one holiday: 26 days) needs its whole target, spread over those days.
    void sellingDaysSpreadTheTarget() {
        TestEnv env;
        // DiasVenda lists Monday to Saturday, and Feriados removes 10 March. Together they leave
        // the 26 selling days the JSON check expects, and 2600 / 26 = 100 per day.
        QByteArray cfg = config(QStringLiteral("Meta=2600\r\nDiasVenda=|1|2|3|4|5|6|\r\n"
                                               "Feriados=10/03/2101\r\n"));
        // Moves both period dates a century ahead, so the whole period lies in the future.
        cfg.replace("/2001", "/2101");
        env.writeConfig(cfg);
        Run r = runReport({});
        QCOMPARE(r.err, QString());
        // With nothing elapsed, "Meta hoje" is 0,00. The "Ritmo" line gives way to "Por dia", the
        // target spread over the days left.
        QCOMPARE(r.out, QStringLiteral("Período    01/03/2101 a 31/03/2101\n"
                                       "Filial     Loja Paraná\n"
                                       "Vendas         0,00\n"
                                       "Tendência      0,00\n"
                                       "Meta       2.600,00\n"
                                       "Atingido      0,00%\n"
                                       "Meta hoje      0,00\n"
                                       "Falta      2.600,00\n"
                                       "Por dia      100,00\n"));
        r = runReport({QStringLiteral("--json")});
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(o.value(QStringLiteral("units_ahead")).toInt(), 26);
        QCOMPARE(o.value(QStringLiteral("needed_per_unit")).toDouble(), 100.0);
        QVERIFY(o.value(QStringLiteral("pace")).isNull());

        // A holiday that is no date is named, as any setting that does not convert.
        env.writeConfig(cfg.replace("Feriados=10/03/2101", "Feriados=10/13/2101"));
        r = runReport({});
        QCOMPARE(r.exitCode, 6);
        QVERIFY2(r.err.contains(QStringLiteral("Feriados")), qPrintable(r.err));
    }

    void noTargetHasNoPercentage() {
        TestEnv env;
        // With a zero target a percentage would be a division by zero, so the JSON must carry null
        // instead.
        env.writeConfig(config(QStringLiteral("Meta=0\r\n")));
        const Run r = runReport({QStringLiteral("--json")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(QJsonDocument::fromJson(r.out.toUtf8()).object().value(QStringLiteral("percentage")).isNull());
    }

    // One row per startup failure: settings bytes, expected exit status and expected message. A
    // null QByteArray means no settings file is written at all.
    void failures_data() {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("no file") << QByteArray() << 3 << QStringLiteral("Gadgets não configuradas!");
        QTest::newRow("no database settings")
            << QByteArray("[GadGetVendas]\r\nMeta=1\r\n") << 4
            << QStringLiteral("Configurações do banco de dados não informadas corretamente!");
        // The password is a distinctive string so that the check below can prove no message ever
        // echoes it.
        QTest::newRow("no connection")
            << QByteArray("[Configuracoes]\r\nCaminhoBanco=/nonexistent/erp.fdb\r\n"
                          "Usuario=SYSDBA\r\nSenha=segredo-xyz\r\n")
            << 5 << QStringLiteral("Não foi possível conectar ao banco de dados!");
    }

    void failures() {
        QFETCH(QByteArray, config);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        TestEnv env;
        // A null config is the "no file" row. An empty but non-null one would still write a file.
        if (!config.isNull()) {
            env.writeConfig(config);
        }
        const Run r = runReport({});
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(!r.err.contains(QStringLiteral("segredo-xyz"))); // never the password
        // On any failure nothing goes to standard output. Scripts reading the JSON see either a
        // full object or nothing.
        QCOMPARE(r.out, QString());
        // For the "no file" row the expected content is empty, since QByteArray equality treats
        // null and empty alike.
        QCOMPARE(env.readConfig(), config.isNull() ? QByteArray() : config); // only read
    }

    void usage() {
        TestEnv env;
        Run r = runReport({QStringLiteral("--help")});
        QCOMPARE(r.exitCode, 0);
        // The help text must name the settings file's location.
        QVERIFY(r.out.contains(QStringLiteral("drive_c/TempBrenk/ConfigGadGet.Ini")));
        r = runReport({QStringLiteral("--bogus")});
        // An unknown option ends with status 2, and the message on standard error repeats the
        // option.
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.err.contains(QStringLiteral("--bogus")));
    }

private:
    // Builds a settings file in INI form with CRLF line endings. It points at the fixture
    // database, selects branch 07 with Pedidos=2, and sets a March 2001 period. The text in extra
    // is appended inside the [GadGetVendas] section. The path goes through QFile::encodeName, so
    // it is written in the local 8-bit file-name encoding.
    QByteArray config(const QString& extra) const {
        return "[Configuracoes]\r\nLocRem=L\r\nCaminhoBanco=" + QFile::encodeName(m_path) +
               "\r\nUsuario=SYSDBA\r\nSenha=x\r\n[GadGetVendas]\r\nEmpresa=07\r\n"
               "Pedidos=2\r\nDataInicial=01/03/2001\r\nDataFinal=31/03/2001\r\n" +
               extra.toUtf8();
    }

    vtest::TempDbDir m_dir;
    // Path of the database built in initTestCase. Every settings file produced by config() refers
    // to it.
    QString m_path;
};

QTEST_GUILESS_MAIN(TstReport)
#include "tst_report.moc"
