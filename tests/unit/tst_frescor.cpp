// What the user is told when a refresh fails: the message of each kind of failure, how a
// raised error is classed, the settings named in conversion errors, and when an outage is
// reported, marked stale and closed.

#include "gadgets/FrescorDados.h"
#include "gadgets/TConexao.h"
#include "platform/SysUtils.h"

#include <ibase.h> // ISC_STATUS, which the error codes below are declared with
#include <iberror.h>

#include <QtTest>

using Tipo = TFalhaAtualizacao::Tipo;
Q_DECLARE_METATYPE(Tipo)

namespace {

template <class E> std::exception_ptr erro(E e) {
    return std::make_exception_ptr(std::move(e));
}

QDateTime as(int h, int m) {
    return QDateTime(QDate(2026, 3, 10), QTime(h, m));
}

const TFalhaAtualizacao semConexao{
    Tipo::SemConexao,
    QStringLiteral("Unable to complete network request to host \"127.0.0.1\".")};
const TFalhaAtualizacao senhaRecusada{
    Tipo::SemConexao, QStringLiteral("Your user name and password are not defined.")};

} // namespace

class TstFrescor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        plat::setFormatSettings(plat::TFormatSettings::forLocale(QStringLiteral("pt_BR")));
    }

    // The table of messages: each kind of failure, from the error that stands for it, with the
    // box's text, the short state and the tooltip; the client's reason stays as it came.
    void mensagens_data() {
        QTest::addColumn<std::exception_ptr>("erro");
        QTest::addColumn<Tipo>("tipo");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("dica");

        const QString rede = QStringLiteral("Unable to complete network request to host \"h\".");
        QTest::newRow("reconnection failed")
            << erro(ESemConexao(rede)) << Tipo::SemConexao
            << QStringLiteral("Sem conexão com o banco de dados. Os valores mostrados são os da "
                              "última atualização.\n\nMotivo: ") + rede
            << QStringLiteral("Sem conexão desde 14:33: ") + rede;
        QTest::newRow("connection lost during the statement")
            << erro(plat::EIBError(QStringLiteral("Error reading data from the connection."),
                                   isc_net_read_err))
            << Tipo::SemConexao
            << QStringLiteral("Sem conexão com o banco de dados. Os valores mostrados são os da "
                              "última atualização.\n\nMotivo: Error reading data from the "
                              "connection.")
            << QStringLiteral("Sem conexão desde 14:33: Error reading data from the connection.");
        QTest::newRow("statement refused")
            << erro(plat::EIBError(QStringLiteral("Table unknown\nPEDIDOC"), isc_dsql_error))
            << Tipo::Banco
            << QStringLiteral("Erro do banco de dados ao ler as vendas. Os valores mostrados são "
                              "os da última atualização.\n\nMotivo: Table unknown\nPEDIDOC")
            << QStringLiteral("Erro do banco de dados desde 14:33: Table unknown\nPEDIDOC");
        QTest::newRow("setting does not convert")
            << erro(plat::EConvertError(
                   QStringLiteral("O valor 'abc' de Transparencia não é um número inteiro")))
            << Tipo::Configuracao
            << QStringLiteral("As vendas não foram atualizadas: uma configuração da gadget não é "
                              "válida.\n\nO valor 'abc' de Transparencia não é um número "
                              "inteiro.\n\nCorrija-a nas configurações da gadget.")
            << QStringLiteral("Configuração inválida desde 14:33: O valor 'abc' de Transparencia "
                              "não é um número inteiro");
        QTest::newRow("anything else")
            << erro(std::runtime_error("bad_alloc")) << Tipo::Outra
            << QStringLiteral("Erro ao atualizar as vendas. Os valores mostrados são os da última "
                              "atualização.\n\nMotivo: bad_alloc")
            << QStringLiteral("Erro na atualização desde 14:33: bad_alloc");
        const TFalhaAtualizacao semResposta{Tipo::SemResposta,
                                            QStringLiteral("nenhuma resposta em 30 s")};
        QCOMPARE(semResposta.mensagem(),
                 QStringLiteral("O banco de dados não respondeu. Os valores mostrados são os da "
                                "última atualização.\n\nMotivo: nenhuma resposta em 30 s"));
    }
    void mensagens() {
        QFETCH(std::exception_ptr, erro);
        QFETCH(Tipo, tipo);
        QFETCH(QString, mensagem);
        QFETCH(QString, dica);
        const TFalhaAtualizacao f = TFalhaAtualizacao::de(erro);
        QCOMPARE(f.tipo, tipo);
        QCOMPARE(f.mensagem(), mensagem);
        TFrescorDados frescor;
        frescor.falha(f, as(14, 33));
        QCOMPARE(frescor.dica(as(15, 0), 60000), dica);
    }

    // A setting that does not convert is named, with what it should have been.
    void configuracaoNomeada_data() {
        QTest::addColumn<std::function<void()>>("conversao");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("integer") << std::function<void()>([] {
            ValorConfig::inteiro(QStringLiteral("abc"), "Transparencia");
        }) << QStringLiteral("O valor 'abc' de Transparencia não é um número inteiro");
        QTest::newRow("number, point instead of comma")
            << std::function<void()>([] { ValorConfig::numero(QStringLiteral("1.5"), "Meta"); })
            << QStringLiteral("O valor '1.5' de Meta não é um número");
        QTest::newRow("impossible date") << std::function<void()>([] {
            ValorConfig::data(QStringLiteral("31/02/2026"), "DataFinal");
        }) << QStringLiteral("O valor '31/02/2026' de DataFinal não é uma data válida");
        QTest::newRow("time") << std::function<void()>([] {
            ValorConfig::hora(QStringLiteral("24:00"), "HoraFimExp");
        }) << QStringLiteral("O valor '24:00' de HoraFimExp não é uma hora válida");
        QTest::newRow("empty") << std::function<void()>([] {
            ValorConfig::inteiro(QString(), "AtualizaDados");
        }) << QStringLiteral("O valor '' de AtualizaDados não é um número inteiro");
    }
    void configuracaoNomeada() {
        QFETCH(std::function<void()>, conversao);
        QFETCH(QString, mensagem);
        try {
            conversao();
            QFAIL("no conversion error");
        } catch (const plat::EConvertError& e) {
            QCOMPARE(e.message(), mensagem);
        }
    }
    void configuracaoValida() {
        QCOMPARE(ValorConfig::inteiro(QStringLiteral(" 80"), "Transparencia"), 80);
        QCOMPARE(ValorConfig::numero(QStringLiteral("1234,5"), "Meta"), 1234.5);
        QCOMPARE(ValorConfig::data(QStringLiteral("1/3/2026"), "DataInicial"), QDate(2026, 3, 1));
        QCOMPARE(ValorConfig::hora(QStringLiteral("9:30"), "HoraIniExp"), QTime(9, 30));
    }

    // An outage is reported once; a different failure once more; the same failures again add
    // nothing; a good refresh closes the report, and the next outage is reported anew.
    void umAvisoPorQueda() {
        using A = TFrescorDados::Acao;
        TFrescorDados f;
        QCOMPARE(f.sucesso(as(14, 0)), A::Nenhuma);
        QCOMPARE(f.falha(semConexao, as(14, 33)), A::Avisar);
        QCOMPARE(f.falha(semConexao, as(14, 34)), A::Nenhuma);
        QCOMPARE(f.falha(senhaRecusada, as(14, 35)), A::Avisar);
        QCOMPARE(f.falha(semConexao, as(14, 36)), A::Nenhuma);
        QCOMPARE(f.falha(senhaRecusada, as(14, 37)), A::Nenhuma);
        // Since the outage began, with the latest reason.
        QCOMPARE(f.falhaDesde(), as(14, 33));
        QCOMPARE(f.dica(as(14, 37), 60000),
                 QStringLiteral("Sem conexão desde 14:33: Your user name and password are not "
                                "defined."));
        QCOMPARE(f.sucesso(as(14, 38)), A::FecharAviso);
        QCOMPARE(f.sucesso(as(14, 39)), A::Nenhuma);
        QCOMPARE(f.falha(semConexao, as(15, 0)), A::Avisar);
    }

    // Fresh figures tell their time; they turn stale at a failure or when older than two
    // periods, and the next good refresh makes them fresh again.
    void velhice() {
        TFrescorDados f;
        QVERIFY(!f.velho(as(14, 0), 60000));
        QCOMPARE(f.dica(as(14, 0), 60000), QString());

        f.sucesso(as(14, 32));
        QCOMPARE(f.dica(as(14, 34), 60000), QStringLiteral("Atualizado às 14:32"));
        QVERIFY(!f.velho(as(14, 34), 60000));
        QCOMPARE(f.velhoEm(60000), as(14, 34));
        QVERIFY(f.velho(as(14, 34).addSecs(1), 60000));
        QCOMPARE(f.dica(as(14, 35), 60000), QStringLiteral("Sem atualização desde 14:32"));
        // No timed refresh (AtualizaDados 0): age alone never makes them stale.
        QVERIFY(!f.velho(as(23, 0), 0));
        QVERIFY(!f.velhoEm(0).isValid());

        f.falha(semConexao, as(14, 33));
        QVERIFY(f.velho(as(14, 33), 60000));
        QVERIFY(f.velho(as(14, 33), 0));
        f.sucesso(as(14, 40));
        QVERIFY(!f.velho(as(14, 40), 60000));
        QCOMPARE(f.dica(as(14, 40), 60000), QStringLiteral("Atualizado às 14:40"));
    }
};

QTEST_GUILESS_MAIN(TstFrescor)
#include "tst_frescor.moc"
