/*
 * Loads and saves the gadget's settings in the shared INI file, and converts single text settings
 * into numbers, dates and times where they are used. CarregarIni reads the file once into a
 * document. It copies the common database keys into the text fields, and then copies the gadget's
 * own keys, but only when a section name is set. InstanciaVariaveis fills defaults only into
 * fields still empty, so it must run after the load, which overwrites every field it reads.
 * SalvarIni writes only the gadget's own section, in one update of the file, and has per-key rules
 * for when an empty value is written.
 */
#include "gadgets/TConfig.h"

#include "platform/IniFile.h"
#include "platform/SysUtils.h"
#include "platform/WinePath.h"

namespace {
// Pairs a key with the field it fills, so each load is a walk over a table. The field pointers
// point into the TConfig being loaded and are only used during that call.
struct ChaveCampo {
    const char* chave;
    QString* campo;
};
} // namespace

namespace ValorConfig {

namespace {

// Only plat::EConvertError is replaced: the new message names the value, the key and what the
// value should have been. Any other exception passes through as it was. The return type is the
// conversion's own.
template <class Conversao>
auto converte(const QString& valor, const char* chave, const char* oQueNaoE, Conversao conv) {
    try {
        return conv(valor);
    } catch (const plat::EConvertError&) {
        throw plat::EConvertError(QStringLiteral("O valor '%1' de %2 não é %3")
                                      .arg(valor, QLatin1String(chave), QString::fromUtf8(oQueNaoE)));
    }
}

} // namespace

int inteiro(const QString& valor, const char* chave) {
    return converte(valor, chave, "um número inteiro",
                    [](const QString& v) { return plat::StrToInt(v); });
}

double numero(const QString& valor, const char* chave) {
    return converte(valor, chave, "um número",
                    [](const QString& v) { return plat::StrToFloat(v); });
}

QDate data(const QString& valor, const char* chave) {
    return converte(valor, chave, "uma data válida",
                    [](const QString& v) { return plat::StrToDate(v); });
}

QTime hora(const QString& valor, const char* chave) {
    return converte(valor, chave, "uma hora válida",
                    [](const QString& v) { return plat::StrToTime(v); });
}

} // namespace ValorConfig

// The load and the save both resolve the shared Windows path through here, so they always reach
// the same local file.
QString caminhoArquivoConfig() {
    return plat::localPathForWindowsPath(ARQUIVO_CONFIG_WINDOWS);
}

void TConfig::CarregarIni() {
    // One read of the file for every key: the same values as a read per key, from one
    // version of the file even while another program replaces it.
    const plat::ProfileDocument ini = plat::TIniFile(caminhoArquivoConfig()).Load();
    // value_or turns a missing key or section into an empty string. A key that is absent therefore
    // looks the same as a key set to empty, and InstanciaVariaveis later fills both with its
    // defaults.
    const auto le = [&ini](const QString& secao, const char* chave) {
        return ini.value(secao, QLatin1String(chave)).value_or(QString());
    };

    const ChaveCampo comuns[] = {
        {"LocRem", &FLocRem},       {"Servidor", &FServidor},
        {"Protocolo", &FProtocolo}, {"CaminhoBanco", &FCaminhoBanco},
        {"Usuario", &FUsuario},     {"Senha", &FSenha},
    };
    // The common section is read on every load. SalvarIni never writes it back.
    for (const auto& c : comuns) {
        *c.campo = le(SECAO_CONFIG_ARQINI, c.chave);
    }

    // A TConfig with no section name loads only the database settings, and its own fields keep
    // whatever they held before.
    if (FSecao.isEmpty()) {
        return;
    }
    const ChaveCampo proprias[] = {
        {"SempreVisivel", &FSempreVisivel},
        {"Transparencia", &FTransparencia},
        {"Empresa", &FEmpresa},
        {"AtualizaDados", &FAtualizaDados},
        {"PosX", &FPosX},
        {"PosY", &FPosY},
        {"Meta", &FMeta},
        {"HoraIniExp", &FHoraIniExp},
        {"HoraFimExp", &FHoraFimExp},
        {"Devolucoes", &FDevolucoes},
        {"Trocas", &FTrocas},
        {"Pedidos", &FPedidos},
        {"TiposPedido", &FTiposPedido},
        {"Modo", &FModo},
        {"FiltroData", &FFiltroData},
        {"TipoVenda", &FTipoVenda},
        {"DataInicial", &FDataInicial},
        {"DataFinal", &FDataFinal},
        {"Periodo", &FPeriodo},
        {"DiasVenda", &FDiasVenda},
        {"Feriados", &FFeriados},
        {"AvisoMeta", &FAvisoMeta},
    };
    // Every listed field is assigned, even when its key is missing, so a value removed from the
    // file is also cleared by a reload.
    for (const auto& p : proprias) {
        *p.campo = le(FSecao, p.chave);
    }
}

void TConfig::InstanciaVariaveis(const QString& siglaGadget) {
    // Always "1" here, so every later save records the gadget as starting with Windows until
    // RFecharClick sets "0".
    FIniWindows = QStringLiteral("1");

    const auto seVazio = [](QString& campo, const QString& padrao) {
        if (campo.isEmpty()) {
            campo = padrao;
        }
    };
    // These three apply to every gadget and count only a truly empty string as missing; a value
    // made of blanks is kept.
    seVazio(FTransparencia, QStringLiteral("100"));
    seVazio(FAtualizaDados, QStringLiteral("1"));
    seVazio(FSempreVisivel, QStringLiteral("0"));

    if (siglaGadget != QLatin1String("GNQ")) {
        return;
    }
    // A value made only of blanks and control characters counts as missing here.
    const auto seEmBranco = [](QString& campo, const QString& padrao) {
        if (plat::Trim(campo).isEmpty()) {
            campo = padrao;
        }
    };
    // Today's date is formatted under the same process-wide settings that ValorConfig::data reads
    // it back with.
    const QString hoje = plat::DateToStr(plat::Date());
    seEmBranco(FMeta, QStringLiteral("0"));
    seEmBranco(FPedidos, QStringLiteral("0"));
    seEmBranco(FHoraIniExp, QStringLiteral("00:00"));
    seEmBranco(FHoraFimExp, QStringLiteral("23:59"));
    seEmBranco(FFiltroData, QStringLiteral("0"));
    seEmBranco(FDataInicial, hoje);
    seEmBranco(FDataFinal, hoje);
    seEmBranco(FTipoVenda, QStringLiteral("0000"));
}

void TConfig::SalvarIni() {
    plat::TIniFile ini(caminhoArquivoConfig());
    // The callback edits the loaded document, and TIniFile::Update writes it out. Only FSecao is
    // touched.
    ini.Update([this](plat::ProfileDocument& doc) {
        const auto grava = [&](const char* chave, const QString& valor) {
            doc.setValue(FSecao, QLatin1String(chave), valor);
        };
        // Empty values are skipped, so clearing one of these fields leaves the old value in the
        // file. For example, with Meta saved as "500" and FMeta now "", the file keeps 500, and
        // the next load brings it back.
        const auto gravaSeInformado = [&](const char* chave, const QString& valor) {
            if (!valor.isEmpty()) {
                grava(chave, valor);
            }
        };
        // Written once set, and from then on also when set back to empty (the default), so a
        // choice undone does not come back at the next start.
        const auto gravaSeEscolhido = [&](const char* chave, const QString& valor) {
            // doc.value yields an optional, which is true once the key exists, even when its value
            // is empty. For example, DiasVenda saved as "|1|2|" and then cleared is written as "",
            // and the next load gets every day.
            if (!valor.isEmpty() || doc.value(FSecao, QLatin1String(chave))) {
                grava(chave, valor);
            }
        };
        // These keys, and Modo below, are written on every save, empty or not.
        grava("SempreVisivel", FSempreVisivel);
        grava("Transparencia", FTransparencia);
        grava("Empresa", FEmpresa);
        grava("AtualizaDados", FAtualizaDados);
        grava("PosX", FPosX);
        grava("PosY", FPosY);
        grava("IniWindows", FIniWindows);

        gravaSeInformado("Meta", FMeta);
        gravaSeInformado("HoraIniExp", FHoraIniExp);
        gravaSeInformado("HoraFimExp", FHoraFimExp);
        gravaSeInformado("Devolucoes", FDevolucoes);
        gravaSeInformado("Trocas", FTrocas);
        gravaSeInformado("Pedidos", FPedidos);
        // No order type chosen means no filter on the order type: an earlier choice in the
        // file is cleared, or it would come back at the next start.
        if (!FTiposPedido.isEmpty() || doc.value(FSecao, QStringLiteral("TiposPedido"))) {
            grava("TiposPedido", FTiposPedido);
        }
        gravaSeInformado("TipoVenda", FTipoVenda);
        gravaSeInformado("FiltroData", FFiltroData);
        gravaSeInformado("DataInicial", FDataInicial);
        gravaSeInformado("DataFinal", FDataFinal);
        gravaSeInformado("Periodo", FPeriodo);

        gravaSeEscolhido("DiasVenda", FDiasVenda);
        gravaSeEscolhido("Feriados", FFeriados);
        gravaSeEscolhido("AvisoMeta", FAvisoMeta);

        grava("Modo", FModo);
        // The application sets no title, so the family's "GadGet" key is written empty.
        grava("GadGet", QString());
    });
}
