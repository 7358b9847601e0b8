// The gadget's configuration record against real files in a drive C of the test's own.

#include "gadgets/TConfig.h"
#include "platform/Errors.h"
#include "platform/SysUtils.h"
#include "support/TestEnv.h"

#include <QtTest>

namespace {

// Every test that writes a file puts this shared section first, so each save is checked for
// leaving it byte for byte with its CRLF endings; the quoted Senha value is expected back without
// its quotes after a load.
const QByteArray kCommon = "[Configuracoes]\r\n"
                           "LocRem=L\r\n"
                           "Servidor=srv01\r\n"
                           "Protocolo=0\r\n"
                           "CaminhoBanco=/dados/erp.fdb\r\n"
                           "Usuario=SYSDBA\r\n"
                           "Senha=\"segredo\"\r\n";

} // namespace

// Each test builds its own TestEnv, whose configFile, readConfig and writeConfig give the file
// that TConfig loads and saves.
class TstConfig : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test: pt_BR format settings and a clock pinned to 10 March 2026, 10:30,
    // are what make the date defaults come out as "10/03/2026".
    void init() {
        plat::setFormatSettings(plat::TFormatSettings::forLocale(QStringLiteral("pt_BR")));
        plat::setFixedNow(QDateTime(QDate(2026, 3, 10), QTime(10, 30)));
    }
    // An empty QDateTime is passed after each test so the time pinned in init does not carry over.
    void cleanup() { plat::setFixedNow(QDateTime()); }

    // Load, fill the defaults for code "GNQ", then save: the new section goes after the shared
    // one, in a fixed key order, with a value for every key the defaults filled.
    void firstStartWritesTheSectionInOrder() {
        TestEnv env;
        env.writeConfig(kCommon);
        TConfig c(QStringLiteral("GadGetVendas"));
        c.CarregarIni();
        // Without this step the save would write fewer keys, as the test on other keys below
        // shows: HoraIniExp, Meta, DataInicial and the like stay out of the file while their
        // fields are empty.
        c.InstanciaVariaveis(QStringLiteral("GNQ"));
        c.SalvarIni();
        QCOMPARE(env.readConfig(), kCommon + "[GadGetVendas]\r\n"
                                             "SempreVisivel=0\r\n"
                                             "Transparencia=100\r\n"
                                             "Empresa=\r\n"
                                             "AtualizaDados=1\r\n"
                                             "PosX=\r\n"
                                             "PosY=\r\n"
                                             "IniWindows=1\r\n"
                                             "Meta=0\r\n"
                                             "HoraIniExp=00:00\r\n"
                                             "HoraFimExp=23:59\r\n"
                                             "Pedidos=0\r\n"
                                             "TipoVenda=0000\r\n"
                                             "FiltroData=0\r\n"
                                             "DataInicial=10/03/2026\r\n"
                                             "DataFinal=10/03/2026\r\n"
                                             "Modo=\r\n"
                                             "GadGet=\r\n");
        QCOMPARE(c.FSenha, QStringLiteral("segredo"));
        QCOMPARE(c.FCaminhoBanco, QStringLiteral("/dados/erp.fdb"));
    }

    // The section header is lowercase here, yet it is still found under the name "GadGetVendas".
    void loadReadsEverySettingAndDefaultsFillTheGaps() {
        TestEnv env;
        env.writeConfig(kCommon + "[gadgetvendas]\r\n"
                                  "Transparencia=40\r\n"
                                  "IniWindows=0\r\n"
                                  "Meta=  \t\r\n"
                                  "HoraIniExp= 08:00 \r\n"
                                  "Modo=T\r\n"
                                  "Devolucoes=1\r\n"
                                  "Trocas=0\r\n"
                                  "TiposPedido=|51|55|\r\n"
                                  "Empresa=03\r\n"
                                  "Periodo=1\r\n"
                                  "PosX=120,5\r\n");
        TConfig c(QStringLiteral("GadGetVendas"));
        c.CarregarIni();
        QCOMPARE(c.FTransparencia, QStringLiteral("40"));
        QCOMPARE(c.FModo, QStringLiteral("T"));
        QCOMPARE(c.FTiposPedido, QStringLiteral("|51|55|"));
        QCOMPARE(c.FPosX, QStringLiteral("120,5"));
        QVERIFY(c.FIniWindows.isEmpty()); // never read

        // Set by hand with blanks around it, to show that the defaults step replaces blank values
        // only and does not trim the others.
        c.FHoraFimExp = QStringLiteral(" 18:00 ");
        c.InstanciaVariaveis(QStringLiteral("GNQ"));
        QCOMPARE(c.FTransparencia, QStringLiteral("40"));
        QCOMPARE(c.FAtualizaDados, QStringLiteral("1"));
        // IniWindows was 0 in the file, but because the load skipped it, the default 1 fills the
        // empty field.
        QCOMPARE(c.FIniWindows, QStringLiteral("1"));
        QCOMPARE(c.FMeta, QStringLiteral("0")); // read as empty: the reader trims blanks
        // Read from " 08:00 " in the file: the reader's trimming, not the defaults, removes the
        // blanks.
        QCOMPARE(c.FHoraIniExp, QStringLiteral("08:00"));
        QCOMPARE(c.FHoraFimExp, QStringLiteral(" 18:00 ")); // not blank: kept with its blanks
        QCOMPARE(c.FDataInicial, QStringLiteral("10/03/2026"));
    }

    // No file is involved: only the defaults step runs on fields set by hand.
    void defaultsTreatBlankValuesAsMissing() {
        TConfig c(QStringLiteral("GadGetVendas"));
        c.FMeta = QStringLiteral(" \t ");
        // A single control character counts as blank for Pedidos, so it is replaced by "0" like
        // the tabs and spaces in Meta.
        c.FPedidos = QString(QChar(1));
        c.FTipoVenda = QStringLiteral("0003");
        c.FSempreVisivel = QStringLiteral(" "); // only emptiness counts for these three
        c.InstanciaVariaveis(QStringLiteral("GNQ"));
        QCOMPARE(c.FMeta, QStringLiteral("0"));
        QCOMPARE(c.FPedidos, QStringLiteral("0"));
        QCOMPARE(c.FTipoVenda, QStringLiteral("0003"));
        QCOMPARE(c.FSempreVisivel, QStringLiteral(" "));

        // With neither the "GadGetVendas" name nor the "GNQ" code, Transparencia still gets 100,
        // but Meta and DataInicial get no default at all.
        TConfig outro(QStringLiteral("Outro"));
        outro.InstanciaVariaveis(QStringLiteral("XYZ"));
        QCOMPARE(outro.FTransparencia, QStringLiteral("100"));
        QVERIFY(outro.FMeta.isEmpty());
        QVERIFY(outro.FDataInicial.isEmpty());
    }

    // A record built with no section name: the load fills only the database settings from
    // [Configuracoes], and the GadGetVendas section in the file is never applied.
    void recordWithoutSectionLoadsOnlyTheDatabaseSettings() {
        TestEnv env;
        env.writeConfig(kCommon + "[GadGetVendas]\r\nMeta=500\r\n");
        TConfig c;
        c.FMeta = QStringLiteral("keep");
        c.CarregarIni();
        QCOMPARE(c.FUsuario, QStringLiteral("SYSDBA"));
        QCOMPARE(c.FServidor, QStringLiteral("srv01"));
        QCOMPARE(c.FMeta, QStringLiteral("keep"));
    }

    // A save rewrites only the gadget's own keys: the comment line, the unknown key and the other
    // section stay, Modo is changed where it stands, and missing keys are added before the blank
    // line that ends the section, empty when their fields are empty.
    void saveLeavesOtherKeysAndEmptyIfSetKeysAlone() {
        TestEnv env;
        const QByteArray before = kCommon + "; painel\r\n"
                                            "[GadGetVendas]\r\n"
                                            "Desconhecida=x\r\n"
                                            "Meta=750,00\r\n"
                                            "Modo=G\r\n"
                                            "\r\n"
                                            "[GadGetOutro]\r\n"
                                            "Meta=1\r\n";
        env.writeConfig(before);
        TConfig c(QStringLiteral("GadGetVendas"));
        c.CarregarIni();
        c.FMeta.clear(); // an "if set" key whose field is empty keeps its old value
        c.FModo = QStringLiteral("T");
        // IniWindows was not in the section, so it is added with the value set here.
        c.FIniWindows = QStringLiteral("0");
        c.SalvarIni();
        QCOMPARE(env.readConfig(), kCommon + "; painel\r\n"
                                             "[GadGetVendas]\r\n"
                                             "Desconhecida=x\r\n"
                                             "Meta=750,00\r\n"
                                             "Modo=T\r\n"
                                             "SempreVisivel=\r\n"
                                             "Transparencia=\r\n"
                                             "Empresa=\r\n"
                                             "AtualizaDados=\r\n"
                                             "PosX=\r\n"
                                             "PosY=\r\n"
                                             "IniWindows=0\r\n"
                                             "GadGet=\r\n"
                                             "\r\n"
                                             "[GadGetOutro]\r\n"
                                             "Meta=1\r\n");
    }

    // Unchecking every order type is a choice of its own (no filter) and survives a restart.
    void clearedOrderTypesStayCleared() {
        // TiposPedido is the exception among the "if set" keys: once emptied it is written as
        // "TiposPedido=", so a reload yields no filter instead of the old |51|55|.
        TestEnv env;
        env.writeConfig(kCommon + "[GadGetVendas]\r\nTiposPedido=|51|55|\r\nMeta=10\r\n");
        TConfig c(QStringLiteral("GadGetVendas"));
        c.CarregarIni();
        c.FTiposPedido.clear();
        c.FMeta.clear();
        c.SalvarIni();
        TConfig lido(QStringLiteral("GadGetVendas"));
        lido.CarregarIni();
        QCOMPARE(lido.FTiposPedido, QString());
        QCOMPARE(lido.FMeta, QStringLiteral("10")); // other "if set" keys keep theirs
        QVERIFY(env.readConfig().contains("TiposPedido=\r\n"));
    }

    // The selling days and the notice switch stay out of the file until chosen; once chosen,
    // going back to the default is written too, or the old choice would come back.
    void sellingDaysAndNoticeKeysOnlyOnceChosen() {
        // The file starts with only Meta in the gadget's section, so the first save has no earlier
        // choice of days, holidays or notice to keep.
        TestEnv env;
        env.writeConfig(kCommon + "[GadGetVendas]\r\nMeta=10\r\n");
        TConfig c(QStringLiteral("GadGetVendas"));
        c.CarregarIni();
        c.SalvarIni();
        QVERIFY(!env.readConfig().contains("DiasVenda"));
        QVERIFY(!env.readConfig().contains("Feriados"));
        QVERIFY(!env.readConfig().contains("AvisoMeta"));

        // Choosing values here makes the next save write all three keys, which the reload then
        // reads back unchanged.
        c.FDiasVenda = QStringLiteral("|1|2|3|4|5|6|");
        c.FFeriados = QStringLiteral("25/12/2026");
        c.FAvisoMeta = QStringLiteral("0");
        c.SalvarIni();
        TConfig lido(QStringLiteral("GadGetVendas"));
        lido.CarregarIni();
        QCOMPARE(lido.FDiasVenda, c.FDiasVenda);
        QCOMPARE(lido.FFeriados, c.FFeriados);
        QCOMPARE(lido.FAvisoMeta, c.FAvisoMeta);

        // Emptying the days and holidays after they were chosen must still be saved, or the reload
        // below would bring back the values from the previous save.
        lido.FDiasVenda.clear();
        lido.FFeriados.clear();
        lido.SalvarIni();
        TConfig deNovo(QStringLiteral("GadGetVendas"));
        deNovo.CarregarIni();
        QCOMPARE(deNovo.FDiasVenda, QString());
        QCOMPARE(deNovo.FFeriados, QString());
        QCOMPARE(deNovo.FAvisoMeta, QStringLiteral("0"));
    }

    // With no file at all, a save creates one that holds only the gadget's section and no
    // [Configuracoes].
    void saveRecreatesADeletedFileButNotAMissingFolder() {
        TestEnv env;
        TConfig c(QStringLiteral("GadGetVendas"));
        c.FModo = QStringLiteral("G");
        c.SalvarIni();
        QVERIFY(env.readConfig().startsWith("[GadGetVendas]\r\nSempreVisivel=\r\n"));
        QVERIFY(!env.readConfig().contains("Configuracoes"));

        // With the folder gone, the save must throw instead of creating the folder; the message
        // names the file and says the folder does not exist.
        QVERIFY(QDir(env.configFolder()).removeRecursively());
        try {
            c.SalvarIni();
            QFAIL("saving into a missing folder must fail");
        } catch (const plat::EIniFileException& e) {
            QVERIFY(e.message().contains(env.configFile()));
            QVERIFY(e.message().contains(QStringLiteral("a pasta não existe")));
        }
    }

    // The path the gadget computes must be the very file that TestEnv set up.
    void pathFollowsTheWinePrefix() {
        TestEnv env;
        QCOMPARE(caminhoArquivoConfig(), env.configFile());
    }
};

// The tests run under a QCoreApplication, with no GUI application or display needed.
QTEST_GUILESS_MAIN(TstConfig)
#include "tst_config.moc"
