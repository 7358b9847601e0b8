#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// Name of the common section that the control panel writes (database settings).
inline const QString SECAO_CONFIG_ARQINI = QStringLiteral("Configuracoes");
// The configuration file that the family of gadgets shares, as the Windows programs name it.
inline const QString ARQUIVO_CONFIG_WINDOWS = QStringLiteral("C:\\TempBrenk\\ConfigGadGet.Ini");

// The configuration file on this machine (see plat::localPathForWindowsPath).
QString caminhoArquivoConfig();

// The gadget's configuration: the common database settings and the gadget's own section.
// Every setting is text, exactly as it stands in the file.
class TConfig {
public:
    TConfig() = default;
    explicit TConfig(const QString& secao) : FSecao(secao) {}

    // Reads the common section and, when a section name is set, the gadget's own section.
    void CarregarIni();
    // Fills in the defaults of the gadget with that code (only "GNQ" has any).
    void InstanciaVariaveis(const QString& siglaGadget);
    // Writes the gadget's section, all keys in one atomic save of the file.
    // Raises plat::EIniFileException when the file cannot be written.
    void SalvarIni();

    QString FSecao;
    QString FLocRem;
    QString FServidor;
    QString FProtocolo;
    QString FCaminhoBanco;
    QString FUsuario;
    QString FSenha;
    QString FSempreVisivel;
    QString FTransparencia;
    QString FEmpresa;
    QString FTipoVenda;
    QString FPeriodo;
    QString FAtualizaDados;
    QString FPosX;
    QString FPosY;
    QString FIniWindows;
    QString FDataInicial;
    QString FDataFinal;
    QString FModo;
    QString FFiltroData;
    QString FMeta;
    QString FDevolucoes;
    QString FTrocas;
    QString FPedidos;
    QString FTiposPedido;
    QString FHoraIniExp;
    QString FHoraFimExp;
    // The store's selling days, which the projection and the pace count when they are set:
    // the weekdays as a bar-delimited list of ISO numbers (1 Monday ... 7 Sunday, e.g.
    // "|1|2|3|4|5|6|"), empty for every day; the holidays as dates in the short date format,
    // separated by ";". Written only once set.
    QString FDiasVenda;
    QString FFeriados;
    // "0" turns off the desktop notice when the target is reached; empty or "1" leaves it on.
    QString FAvisoMeta;
};

// A setting converted where it is used, under the process-wide format settings. A value that
// does not convert raises plat::EConvertError with a message that names the setting by its key,
// e.g. "O valor 'abc' de Transparencia não é um número inteiro".
namespace ValorConfig {
int inteiro(const QString& valor, const char* chave);
double numero(const QString& valor, const char* chave);
QDate data(const QString& valor, const char* chave);
QTime hora(const QString& valor, const char* chave);
} // namespace ValorConfig
