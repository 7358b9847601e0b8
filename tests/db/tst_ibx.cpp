// The database layer over the embedded engine: parameters, decoding of text and numbers,
// walking rows, the read-only snapshot transaction and the client's error texts. Every test
// builds its own database file.

#include "platform/FormatSettings.h"
#include "platform/IBDatabase.h"
#include "platform/IBQuery.h"
#include "support/ErpFixture.h"

#include <QTest>

#include <cmath>
#include <memory>

using plat::EIBError;
using plat::TIBDatabase;
using plat::TIBQuery;
using plat::TIBTransaction;
using vtest::ErpFixture;

// Tests the database layer. Before each test, init makes a fresh directory, a fixture database and
// an attached database and transaction pair; cleanup drops them again afterwards.
class TstIbx : public QObject {
    Q_OBJECT

private:
    // Held by unique_ptr so that init and cleanup can make and drop them per test, and so that a
    // test can destroy the database or the transaction early, in either order.
    std::unique_ptr<vtest::TempDbDir> m_dir;
    std::unique_ptr<ErpFixture> m_erp;
    std::unique_ptr<TIBDatabase> m_db;
    std::unique_ptr<TIBTransaction> m_tr;

    // Builds a new pair and links each to the other as default. The parameter text gives two lines
    // split at \r, and extraParam, when given, becomes a third. The database is connected before
    // the transaction is started, because starting a transaction on a detached database throws.
    void attach(const QString& extraParam = QString()) {
        m_db = std::make_unique<TIBDatabase>();
        m_tr = std::make_unique<TIBTransaction>();
        m_db->setDatabaseName(m_erp->databaseName());
        m_db->setParamsText(QStringLiteral("user_name=SYSDBA\rpassword=") + vtest::localPassword());
        if (!extraParam.isEmpty()) {
            m_db->Params() << extraParam;
        }
        m_db->setDefaultTransaction(m_tr.get());
        m_tr->setDefaultDatabase(m_db.get());
        m_db->setConnected(true);
        m_tr->setActive(true);
    }

    // Appends the SQL with <<, so callers can add further lines before Open.
    std::unique_ptr<TIBQuery> query(const QString& sql) {
        auto q = std::make_unique<TIBQuery>();
        q->setDatabase(m_db.get());
        q->setTransaction(m_tr.get());
        q->SQL() << sql;
        return q;
    }

    // The SQL must have one parameter, given here as text, and return the count in a column named
    // N.
    int count(const QString& sql, const QString& name, const QString& value) {
        auto q = query(sql);
        q->ParamByName(name).setAsString(value);
        q->Open();
        return int(q->FieldByName(QStringLiteral("N")).AsFloat());
    }

private Q_SLOTS:
    void initTestCase() {
        plat::setFormatSettings(plat::TFormatSettings::forLocale(QStringLiteral("pt_BR")));
    }

    // A QVERIFY failure here fails the test before its body runs.
    void init() {
        m_dir = std::make_unique<vtest::TempDbDir>();
        QVERIFY(m_dir->isValid());
        m_erp = std::make_unique<ErpFixture>(m_dir->freshPath());
        attach();
    }

    // Transaction first, then database, so the file is no longer attached when the fixture and its
    // directory go.
    void cleanup() {
        m_tr.reset();
        m_db.reset();
        m_erp.reset();
        m_dir.reset();
    }

    // parseParams turns each :name outside string literals, quoted identifiers and comments into
    // ?, and lists the names in order of appearance, repeats included. A colon followed by a blank
    // or a digit starts no name, and an unterminated literal hides the rest of the text.
    void parseParams_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("plain") << "A = :Emp AND B >= :DataIni_2"
                               << "A = ? AND B >= ?" << QStringList{"Emp", "DataIni_2"};
        QTest::newRow("same name twice") << "X = :D OR Y = :D"
                                         << "X = ? OR Y = ?" << QStringList{"D", "D"};
        QTest::newRow("string literal")
            << "X = ':no' AND Y = 'it''s :no' AND Z = :yes"
            << "X = ':no' AND Y = 'it''s :no' AND Z = ?" << QStringList{"yes"};
        QTest::newRow("quoted identifier")
            << R"(SELECT "A:B" FROM T WHERE C = :c)"
            << R"(SELECT "A:B" FROM T WHERE C = ?)" << QStringList{"c"};
        QTest::newRow("comments") << "A = :a -- :b\n/* :c\n */ AND B = :d"
                                  << "A = ? -- :b\n/* :c\n */ AND B = ?" << QStringList{"a", "d"};
        QTest::newRow("not a name") << "A = ':' || : 1 || :5"
                                    << "A = ':' || : 1 || :5" << QStringList{};
        QTest::newRow("unterminated literal") << "A = 'open :x"
                                              << "A = 'open :x" << QStringList{};
    }

    void parseParams() {
        QFETCH(QString, sql);
        QFETCH(QString, sent);
        QFETCH(QStringList, names);
        QStringList found;
        QCOMPARE(TIBQuery::parseParams(sql, found), sent);
        QCOMPARE(found, names);
    }

    void textDateAndNullParameters_data() {
        QTest::addColumn<QString>("emp");
        QTest::addColumn<QDate>("ini");
        QTest::addColumn<QDate>("fim");
        QTest::addColumn<int>("expected");
        // The orders added in the test are 001 on 1 May, 001 on 31 May, 001 on 1 June and 002 on
        // 10 May. For example, 001 over May counts the first two.
        QTest::newRow("branch 001, May") << "001" << QDate(2024, 5, 1) << QDate(2024, 5, 31) << 2;
        QTest::newRow("branch 001, one day")
            << "001" << QDate(2024, 5, 31) << QDate(2024, 5, 31) << 1;
        QTest::newRow("branch 002, May") << "002" << QDate(2024, 5, 1) << QDate(2024, 5, 31) << 1;
        QTest::newRow("short code is not padded to match")
            << "01" << QDate(2024, 5, 1) << QDate(2024, 5, 31) << 0;
        QTest::newRow("June") << "001" << QDate(2024, 6, 1) << QDate(2024, 6, 30) << 1;
    }

    void textDateAndNullParameters() {
        QFETCH(QString, emp);
        QFETCH(QDate, ini);
        QFETCH(QDate, fim);
        QFETCH(int, expected);
        vtest::Pedido p;
        p.dataPedido = QDate(2024, 5, 1);
        m_erp->addPedido(p);
        p.dataPedido = QDate(2024, 5, 31);
        // p is reused, so this order and every later one has a NULL FATURADO.
        p.faturado.reset();
        m_erp->addPedido(p);
        p.dataPedido = QDate(2024, 6, 1);
        m_erp->addPedido(p);
        p.codEmpresa = QStringLiteral("002");
        p.dataPedido = QDate(2024, 5, 10);
        m_erp->addPedido(p);
        // Restarting the transaction takes a new snapshot, which sees the rows the fixture
        // committed.
        m_tr->setActive(false);
        m_tr->setActive(true);

        auto q = query(QStringLiteral("SELECT COUNT(*) AS N FROM PEDIDOC"));
        q->SQL() << QStringLiteral("WHERE CODEMPRESA = :EMP AND DATAPEDIDO BETWEEN :INI AND :FIM");
        // Parameter names match without regard to case: EMP, INI and FIM are set as emp, INI and
        // Fim.
        q->ParamByName(QStringLiteral("emp")).setAsString(emp);
        q->ParamByName(QStringLiteral("INI")).setAsDate(ini);
        q->ParamByName(QStringLiteral("Fim")).setAsDate(fim);
        q->Open();
        QCOMPARE(q->FieldByName(QStringLiteral("N")).AsFloat(), double(expected));

        // A NULL parameter, and one name used twice.
        auto nulls = query(QStringLiteral("SELECT COUNT(*) AS N, ':F' AS LIT FROM PEDIDOC"
                                          " WHERE FATURADO IS NOT DISTINCT FROM :F"
                                          " AND (CODEMPRESA = :E OR :E = 'todas')"));
        // clear makes F NULL, and IS NOT DISTINCT FROM matches NULL to NULL. The literal ':F' must
        // come back unchanged. E appears twice in the SQL, and one setAsString fills both places.
        nulls->ParamByName(QStringLiteral("F")).clear();
        nulls->ParamByName(QStringLiteral("E")).setAsString(emp);
        nulls->Open();
        QCOMPARE(nulls->FieldByName(QStringLiteral("LIT")).AsString(), QStringLiteral(":F"));
        // Orders with a NULL FATURADO: for 002 its only order, for 001 the 31 May and 1 June
        // orders, and none for any other code.
        const int nullFaturado = emp == QLatin1String("002")   ? 1
                                 : emp == QLatin1String("001") ? 2
                                                               : 0;
        QCOMPARE(nulls->FieldByName(QStringLiteral("N")).AsFloat(), double(nullFaturado));
    }

    // A parameter left without a value makes Open throw, and the message names that parameter.
    void parameterWithoutValueIsNamed() {
        auto q = query(QStringLiteral("SELECT COUNT(*) AS N FROM PEDIDOC WHERE CODEMPRESA = :EMP"
                                      " AND DATAPEDIDO >= :DataIni"));
        q->ParamByName(QStringLiteral("EMP")).setAsString(QStringLiteral("001"));
        try {
            q->Open();
            QFAIL("opened without a value for DataIni");
        } catch (const EIBError& e) {
            QVERIFY2(e.message().contains(QLatin1String("DataIni")), qPrintable(e.message()));
        }
        // Looking a parameter up does not give it a value, so Open still throws and leaves the
        // query inactive.
        q->ParamByName(QStringLiteral("dataini")); // named, still without a value
        QVERIFY_THROWS_EXCEPTION(EIBError, q->Open());
        QVERIFY(!q->Active());
        q->ParamByName(QStringLiteral("DATAINI")).setAsDate(QDate(2024, 1, 1));
        q->Open();
        // A COUNT(*) query always returns exactly one row, so RecordCount is 1 whatever the count.
        QCOMPARE(q->RecordCount(), 1);
    }

    // Each row picks a TEXTOS column by character set and by CHAR or VARCHAR. The text read back
    // must equal the text written: CHAR padding is removed, but a VARCHAR's trailing blank stays.
    void textByCharacterSet_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        const QString padrao = QStringLiteral("Padrão");
        const QString acao = QStringLiteral("Ação €5 «ß»");
        QTest::newRow("WIN1252 varchar") << "W" << padrao;
        QTest::newRow("WIN1252 char, padded") << "WC" << acao;
        QTest::newRow("UTF8 varchar") << "U" << acao;
        QTest::newRow("UTF8 char, padded") << "UC" << QStringLiteral("Ação");
        QTest::newRow("NONE, bytes as the ERP wrote them") << "N" << acao;
        QTest::newRow("NONE char") << "NC" << padrao;
        QTest::newRow("trailing blank of a varchar stays") << "W" << QStringLiteral("Ação ");
    }

    void textByCharacterSet() {
        QFETCH(QString, column);
        QFETCH(QString, text);
        m_erp->execute(QStringLiteral(
            "CREATE TABLE TEXTOS (W VARCHAR(20), WC CHAR(20), U VARCHAR(20) CHARACTER SET UTF8,"
            " UC CHAR(10) CHARACTER SET UTF8, N VARCHAR(20) CHARACTER SET NONE,"
            " NC CHAR(20) CHARACTER SET NONE)"));
        // Each character becomes its own code as one byte. For the characters used here that is
        // the Windows-1252 byte, except for €, which is mapped by hand.
        if (column.startsWith(u'N')) {
            // Character set NONE keeps bytes as they come: write them as Windows-1252.
            QByteArray cp;
            for (QChar c : text) {
                cp += c == u'€' ? char(0x80) : char(c.unicode());
            }
            m_erp->execute(QStringLiteral("INSERT INTO TEXTOS (%1) VALUES (x'%2')")
                               .arg(column, QString::fromLatin1(cp.toHex())));
        } else {
            // Other columns get a quoted literal, which the engine stores in the column's own
            // character set.
            m_erp->execute(QStringLiteral("INSERT INTO TEXTOS (%1) VALUES (%2)")
                               .arg(column, ErpFixture::quoted(text)));
        }
        // A new snapshot, so the query sees the inserted row.
        m_tr->setActive(false);
        m_tr->setActive(true);

        auto q = query(QStringLiteral("SELECT %1 FROM TEXTOS").arg(column));
        q->Open();
        QCOMPARE(q->FieldByName(column).AsString(), text);

        // A text parameter travels in the character set the engine describes for its place.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) AS N FROM TEXTOS WHERE %1 = :V").arg(column),
                       QStringLiteral("V"), text),
                 1);
    }

    void connectionWithUtf8CharacterSet() {
        // With lc_ctype the engine converts to UTF-8: CHAR(1) arrives as four bytes, padded.
        m_erp->addFilial(QStringLiteral("001"), QStringLiteral("Ação"));
        // The old pair is dropped first; attach then builds a new one with lc_ctype=UTF8 as its
        // third parameter line.
        m_tr.reset();
        m_db.reset();
        attach(QStringLiteral("lc_ctype=UTF8"));
        auto q = query(QStringLiteral("SELECT CODEMPRESA, NOMEEMPRESA, FILIALATIVA FROM FILIAIS"));
        q->Open();
        // The four bytes of padding on this CHAR(1) must be trimmed, leaving just S.
        QCOMPARE(q->FieldByName(QStringLiteral("FILIALATIVA")).AsString(), QStringLiteral("S"));
        QCOMPARE(q->FieldByName(QStringLiteral("CODEMPRESA")).AsString(), QStringLiteral("001"));
        QCOMPARE(q->FieldByName(QStringLiteral("NOMEEMPRESA")).AsString(), QStringLiteral("Ação"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) AS N FROM FILIAIS WHERE NOMEEMPRESA = :V"),
                       QStringLiteral("V"), QStringLiteral("Ação")),
                 1);
    }

    void win1252BytesAsStored() {
        // What the engine holds, read as raw octets: Windows-1252 bytes, not UTF-8.
        m_erp->addFilial(QStringLiteral("001"), QStringLiteral("Ação €"));
        m_tr->setActive(false);
        m_tr->setActive(true);
        // Casting to OCTETS returns the stored bytes unconverted, one character per byte, so
        // toLatin1 gets them back. CHAR_LENGTH gives 6 for six characters, the same as the number
        // of bytes.
        auto q = query(QStringLiteral("SELECT CAST(NOMEEMPRESA AS VARCHAR(20) CHARACTER SET OCTETS)"
                                      " AS B, CHAR_LENGTH(NOMEEMPRESA) AS L FROM FILIAIS"));
        q->Open();
        QCOMPARE(q->FieldByName(QStringLiteral("B")).AsString().toLatin1().toHex(),
                 QByteArray("41e7e36f2080"));
        QCOMPARE(q->FieldByName(QStringLiteral("L")).AsFloat(), 6.0);
    }

    // Expected strings follow the pt_BR settings set in initTestCase: a decimal comma and
    // day/month/year dates. A date reads as a day count with the time as the fraction, so 18:00
    // adds 18/24 = 0.75. A timestamp at midnight prints only its date.
    void fieldValues_data() {
        QTest::addColumn<QString>("expr");
        QTest::addColumn<QString>("asString");
        QTest::addColumn<double>("asFloat"); // NaN: not read as a number
        QTest::addColumn<bool>("isNull");
        const double nan = std::nan("");
        QTest::newRow("numeric") << "CAST(1234.5 AS NUMERIC(15,2))"
                                 << "1234,5" << 1234.5 << false;
        QTest::newRow("numeric, negative cents") << "CAST(-0.07 AS NUMERIC(15,2))"
                                                 << "-0,07" << -0.07 << false;
        QTest::newRow("numeric(9,3) in an integer") << "CAST(12.345 AS NUMERIC(9,3))"
                                                    << "12,345" << 12.345 << false;
        QTest::newRow("double") << "CAST(2.5 AS DOUBLE PRECISION)"
                                << "2,5" << 2.5 << false;
        QTest::newRow("smallint") << "CAST(-7 AS SMALLINT)"
                                  << "-7" << -7.0 << false;
        QTest::newRow("bigint") << "CAST(12345678901 AS BIGINT)"
                                << "12345678901" << 12345678901.0 << false;
        QTest::newRow("null numeric") << "CAST(NULL AS NUMERIC(15,2))"
                                      << "" << 0.0 << true;
        QTest::newRow("null text") << "CAST(NULL AS VARCHAR(5))"
                                   << "" << 0.0 << true;
        QTest::newRow("date") << "DATE '2024-05-01'"
                              << "01/05/2024" << 45413.0 << false;
        QTest::newRow("timestamp") << "TIMESTAMP '2024-05-01 18:00:00'"
                                   << "01/05/2024 18:00:00" << 45413.75 << false;
        QTest::newRow("timestamp at midnight") << "TIMESTAMP '2024-05-01 00:00:00'"
                                               << "01/05/2024" << 45413.0 << false;
        // Rows with NaN have no AsFloat check: a time or a non-numeric text is not compared as a
        // number.
        QTest::newRow("time") << "TIME '06:30:15'"
                              << "06:30:15" << nan << false;
        QTest::newRow("char pad removed") << "CAST('A' AS CHAR(5))"
                                          << "A" << nan << false;
        QTest::newRow("text as number") << "CAST('1,5' AS VARCHAR(5))"
                                        << "1,5" << 1.5 << false;
        // A boolean reads as the text True and the number 1.
        QTest::newRow("boolean") << "TRUE"
                                 << "True" << 1.0 << false;
    }

    void fieldValues() {
        QFETCH(QString, expr);
        QFETCH(QString, asString);
        QFETCH(double, asFloat);
        QFETCH(bool, isNull);
        auto q = query(QStringLiteral("SELECT %1 AS Valor FROM RDB$DATABASE").arg(expr));
        q->Open();
        // Field names match without regard to case: the alias Valor is found as vAlOr.
        const plat::TField f = q->FieldByName(QStringLiteral("vAlOr"));
        QCOMPARE(f.IsNull(), isNull);
        QCOMPARE(f.AsString(), asString);
        // NaN rows skip the number check.
        if (!std::isnan(asFloat)) {
            QCOMPARE(f.AsFloat(), asFloat);
        }
    }

    // AsFloat parses text with the locale's decimal comma, so '1.5' throws EConvertError, while
    // '1,5' above reads as 1.5.
    void textThatIsNoNumber() {
        auto q = query(QStringLiteral("SELECT '1.5' AS V FROM RDB$DATABASE"));
        q->Open();
        QVERIFY_THROWS_EXCEPTION(plat::EConvertError,
                                 q->FieldByName(QStringLiteral("V")).AsFloat());
    }

    // Numeric columns print with a decimal comma. The unset DESCONTOTROCA is NULL and reads as 0.
    // An unknown field name throws instead of returning an empty field.
    void orderColumns() {
        vtest::Pedido p;
        p.totalPedido = 1500.25;
        p.frete = 12.5;
        p.tipoFrete = QStringLiteral("2");
        m_erp->addPedido(p);
        m_tr->setActive(false);
        m_tr->setActive(true);
        auto q = query(QStringLiteral("SELECT * FROM PEDIDOC"));
        q->Open();
        QCOMPARE(q->FieldByName(QStringLiteral("totalpedido")).AsFloat(), 1500.25);
        QCOMPARE(q->FieldByName(QStringLiteral("FRETE")).AsString(), QStringLiteral("12,5"));
        QVERIFY(q->FieldByName(QStringLiteral("DescontoTroca")).IsNull());
        QCOMPARE(q->FieldByName(QStringLiteral("DESCONTOTROCA")).AsFloat(), 0.0);
        QCOMPARE(q->FieldByName(QStringLiteral("DATAPEDIDO")).AsString(),
                 QStringLiteral("02/05/2024"));
        QCOMPARE(q->FieldByName(QStringLiteral("CODEMPRESA")).AsString(), QStringLiteral("001"));
        QCOMPARE(q->FieldByName(QStringLiteral("TIPOFRETE")).AsString(), QStringLiteral("2"));
        QVERIFY_THROWS_EXCEPTION(EIBError, q->FieldByName(QStringLiteral("NAOEXISTE")));
    }

    void walkRowsAndLocate() {
        m_erp->addFilial(QStringLiteral("001"), QStringLiteral("Matriz"));
        // The code 02 is shorter than the others, to show that the text order below compares
        // character by character.
        m_erp->addFilial(QStringLiteral("02"), QStringLiteral("Filial São José"));
        m_erp->addFilial(QStringLiteral("003"), QStringLiteral("Fechada"), QStringLiteral("N"));
        m_tr->setActive(false);
        m_tr->setActive(true);

        auto q = query(QStringLiteral("SELECT CODEMPRESA, NOMEEMPRESA FROM FILIAIS"));
        q->SQL() << QStringLiteral("ORDER BY CODEMPRESA");
        q->Open();
        QCOMPARE(q->RecordCount(), 3);
        QVERIFY(!q->IsEmpty());
        QStringList codes;
        for (q->First(); !q->Eof(); q->Next()) {
            codes << q->FieldByName(QStringLiteral("CODEMPRESA")).AsString();
        }
        // Text order compares character by character, so 003 comes before 02.
        QCOMPARE(codes, (QStringList{"001", "003", "02"}));
        // Past the end the last row is still current.
        QCOMPARE(q->FieldByName(QStringLiteral("CODEMPRESA")).AsString(), QStringLiteral("02"));

        // Locate matches the field name in any case and makes the found row current. A value with
        // trailing blanks still finds 003. A failed Locate leaves the current row unchanged; 2
        // does not match 02, and an unknown field throws.
        QVERIFY(q->Locate(QStringLiteral("codempresa"), QStringLiteral("02")));
        QVERIFY(!q->Eof());
        QCOMPARE(q->FieldByName(QStringLiteral("NOMEEMPRESA")).AsString(),
                 QStringLiteral("Filial São José"));
        QVERIFY(q->Locate(QStringLiteral("CODEMPRESA"), QStringLiteral("003  ")));
        QCOMPARE(q->FieldByName(QStringLiteral("NOMEEMPRESA")).AsString(),
                 QStringLiteral("Fechada"));
        QVERIFY(!q->Locate(QStringLiteral("CODEMPRESA"), QStringLiteral("2")));
        QCOMPARE(q->FieldByName(QStringLiteral("NOMEEMPRESA")).AsString(),
                 QStringLiteral("Fechada"));
        QVERIFY_THROWS_EXCEPTION(EIBError, q->Locate(QStringLiteral("NOPE"), QString()));

        // An empty result is both IsEmpty and Eof; its fields read as NULL, and Locate finds
        // nothing.
        auto empty = query(QStringLiteral("SELECT CODEMPRESA FROM FILIAIS WHERE 1 = 0"));
        empty->Open();
        QVERIFY(empty->IsEmpty());
        QVERIFY(empty->Eof());
        QCOMPARE(empty->RecordCount(), 0);
        QVERIFY(empty->FieldByName(QStringLiteral("CODEMPRESA")).IsNull());
        QVERIFY(!empty->Locate(QStringLiteral("CODEMPRESA"), QStringLiteral("001")));
    }

    // The transaction that attach starts is read-only. An INSERT run through Open fails with
    // read-only in the text and a nonzero gds code, and the table stays empty.
    void readOnlyTransactionRefusesWrites() {
        auto q = query(
            QStringLiteral("INSERT INTO FILIAIS (CODEMPRESA, NOMEEMPRESA) VALUES ('9', 'x')"));
        try {
            q->Open();
            QFAIL("the insert went through");
        } catch (const EIBError& e) {
            QVERIFY2(e.message().contains(QLatin1String("read-only"), Qt::CaseInsensitive),
                     qPrintable(e.message()));
            QVERIFY(e.gdsCode() != 0);
        }
        auto check = query(QStringLiteral("SELECT COUNT(*) AS N FROM FILIAIS"));
        check->Open();
        QCOMPARE(check->FieldByName(QStringLiteral("N")).AsFloat(), 0.0);
    }

    void errorsCarryTheClientText() {
        auto q = query(QStringLiteral("SELECT * FROM NAO_EXISTE"));
        try {
            q->Open();
            QFAIL("opened a table that is not there");
        } catch (const EIBError& e) {
            // The client's own text comes through in the message, with the table name, and SQL
            // code -204 for an unknown table.
            QVERIFY2(e.message().contains(QLatin1String("Table unknown")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QLatin1String("NAO_EXISTE")), qPrintable(e.message()));
            QCOMPARE(e.sqlCode(), -204);
            QVERIFY(e.gdsCode() != 0);
        }

        // A database with no transaction, on a path that does not exist. Attaching fails with the
        // path and I/O error in the message, never the password, and leaves it detached.
        TIBDatabase missing;
        const QString path = m_dir->freshPath(QStringLiteral("missing"));
        missing.setDatabaseName(path);
        const QString password = vtest::localPassword();
        missing.setParamsText(QStringLiteral("user_name=SYSDBA\rpassword=") + password);
        try {
            missing.setConnected(true);
            QFAIL("attached a file that is not there");
        } catch (const EIBError& e) {
            QVERIFY2(e.message().contains(path), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QLatin1String("I/O error")), qPrintable(e.message()));
            QVERIFY(!e.message().contains(password));
        }
        QVERIFY(!missing.Connected());

        // A bad parameter line is named, its value never shown.
        missing.setParamsText(QStringLiteral("user_name=SYSDBA\rpasword=segredo-42"));
        try {
            missing.setConnected(true);
            QFAIL("attached with an unknown parameter");
        } catch (const EIBError& e) {
            QVERIFY2(e.message().contains(QLatin1String("pasword")), qPrintable(e.message()));
            QVERIFY(!e.message().contains(QLatin1String("segredo-42")));
        }
    }

    // Open needs both an active transaction and a connected database. Starting a transaction on a
    // detached database throws, so the database is connected again before the transaction
    // restarts.
    void queryNeedsAnOpenDatabaseAndTransaction() {
        auto q = query(QStringLiteral("SELECT 1 AS N FROM RDB$DATABASE"));
        m_tr->setActive(false);
        QVERIFY_THROWS_EXCEPTION(EIBError, q->Open());
        m_db->setConnected(false);
        QVERIFY_THROWS_EXCEPTION(EIBError, q->Open());
        QVERIFY_THROWS_EXCEPTION(EIBError, m_tr->setActive(true));
        m_db->setConnected(true);
        m_tr->setActive(true);
        q->Open();
        QCOMPARE(q->RecordCount(), 1);
    }

    // A query reopened in the same transaction keeps that snapshot; only a restart of the
    // transaction shows the row committed meanwhile.
    void restartSeesDataCommittedMeanwhile() {
        const QString sql = QStringLiteral("SELECT COUNT(*) AS N FROM PEDIDOC");
        m_erp->addPedido({});
        m_tr->setActive(false);
        m_tr->setActive(true);
        auto q = query(sql);
        q->Open();
        QCOMPARE(q->FieldByName(QStringLiteral("N")).AsFloat(), 1.0);

        m_erp->addPedido({});
        q->Open(); // same snapshot
        QCOMPARE(q->FieldByName(QStringLiteral("N")).AsFloat(), 1.0);

        // Restarting the transaction brings in the second order.
        m_tr->setActive(false);
        m_tr->setActive(true);
        q->Open();
        QCOMPARE(q->FieldByName(QStringLiteral("N")).AsFloat(), 2.0);
    }

    void detachRollsBackAndDestructionInAnyOrder_data() {
        QTest::addColumn<bool>("databaseFirst");
        QTest::newRow("database first") << true;
        QTest::newRow("transaction first") << false;
    }

    // Detaching the database ends its active transaction. If the database is destroyed first, the
    // transaction goes inactive, loses its default database and cannot start again. If the
    // transaction goes first, the database loses its default transaction but stays attached.
    void detachRollsBackAndDestructionInAnyOrder() {
        QFETCH(bool, databaseFirst);
        QVERIFY(m_tr->Active());
        m_db->setConnected(false); // an active transaction does not keep it attached
        QVERIFY(!m_tr->Active());
        QVERIFY(!m_db->Connected());

        m_db->setConnected(true);
        m_tr->setActive(true);
        if (databaseFirst) {
            m_db.reset();
            QVERIFY(!m_tr->Active());
            QCOMPARE(m_tr->DefaultDatabase(), nullptr);
            QVERIFY_THROWS_EXCEPTION(EIBError, m_tr->setActive(true));
        } else {
            m_tr.reset();
            QCOMPARE(m_db->DefaultTransaction(), nullptr);
            QVERIFY(m_db->Connected());
        }
        // Whichever is left goes at cleanup; the fixture then drops nothing that is in use.
    }
};

QTEST_GUILESS_MAIN(TstIbx)
#include "tst_ibx.moc"
