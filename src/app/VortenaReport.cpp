// vortena-report: the sales gadget's figures on the command line, from the same configuration
// file and the same database, computed by the same code.

#include "app/Versao.h"
#include "gadgets/ResumoVendas.h"
#include "gadgets/TConexao.h"
#include "gadgets/TConfig.h"
#include "gadgets/TInicializacao.h"
#include "platform/EndSignals.h"
#include "platform/Errors.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>

namespace {

// Exit codes of the report, the same numbers the help text lists; main returns one on every path,
// except the timeout path, which ends through _Exit with ErroBanco.
enum Saida {
    Ok = 0,
    Uso = 2,
    SemArquivo = 3,
    BancoNaoInformado = 4,
    SemConexao = 5,
    ConfiguracaoInvalida = 6,
    ErroBanco = 7,
};

// Printed to stdout on --help, and to stderr after an unknown argument, so a wrong call shows the
// usage next to the error.
const char* const kAjuda =
    "Uso: vortena-report [--json]\n"
    "\n"
    "Mostra os números do painel de vendas para o período configurado: período, filial,\n"
    "vendas líquidas, tendência até o fim do período, meta e percentual atingido; com meta,\n"
    "também o ritmo: a meta até hoje (a meta vezes a parte do período já decorrida), quanto\n"
    "falta, quanto por dia de venda até o fim do período (por hora, num período de um dia) e\n"
    "se a tendência está no ritmo, acima ou abaixo dele. Os números seguem as configurações\n"
    "regionais do sistema (LC_ALL, LC_NUMERIC, LC_TIME, LANG), como no painel.\n"
    "\n"
    "  --json           mostra os números como um objeto JSON, para scripts: period_start,\n"
    "                   period_end (datas ISO, aaaa-mm-dd), branch_code, branch_name, total,\n"
    "                   projection, target, percentage (valores arredondados ao centavo;\n"
    "                   percentage é null sem meta); o ritmo: elapsed_share (parte do\n"
    "                   período decorrida, 0 a 1), unit (day ou hour), units_ahead (dias de\n"
    "                   venda ou horas ainda pela frente, hoje incluído), target_today,\n"
    "                   missing, needed_per_unit, target_reached, pace (on, above, below;\n"
    "                   null sem meta ou antes do início do período)\n"
    "  -h, --help       mostra este texto\n"
    "  -v, --version    mostra a versão do programa\n"
    "\n"
    "Configuração: o arquivo C:\\TempBrenk\\ConfigGadGet.Ini, compartilhado pelos gadgets,\n"
    "que no Linux é $WINEPREFIX/drive_c/TempBrenk/ConfigGadGet.Ini (WINEPREFIX: ~/.wine\n"
    "quando não definido). O banco de dados vem da seção [Configuracoes], os filtros da\n"
    "seção [GadGetVendas]; o arquivo só é lido. Um banco local (um arquivo) só pode estar\n"
    "aberto em um processo por vez: enquanto o painel o usa, aponte os dois para um servidor.\n"
    "\n"
    "Código de saída: 0 números mostrados; 2 uso incorreto; 3 arquivo de configuração\n"
    "ausente; 4 banco de dados não informado; 5 sem conexão com o banco; 6 uma configuração\n"
    "que não converte; 7 erro do banco de dados.\n";

// Writes the message to stderr after the tool's name, with CRLF line ends turned into LF so
// multi-line messages print without stray carriage returns; returns the code so callers can write
// return falha(...).
int falha(Saida codigo, const QString& texto) {
    QString t = texto;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QTextStream(stderr) << "vortena-report: " << t << '\n';
    return codigo;
}

// How long the statement may take.
constexpr std::chrono::milliseconds kLimiteConsulta{30000};

} // namespace

// Arguments are handled before any configuration or database work, so --help, --version and usage
// errors answer at once.
int main(int argc, char** argv) {
    QStringList argumentos;
    for (int i = 0; i < argc; ++i) {
        argumentos << QString::fromLocal8Bit(argv[i]);
    }
    QCommandLineParser parser;
    const QCommandLineOption opcaoJson(QStringLiteral("json"));
    const QCommandLineOption ajuda(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption versao(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOptions({opcaoJson, ajuda, versao});
    // parse rather than process: unknown options and extra arguments do not end the program here;
    // they are collected and reported below with exit code Uso.
    parser.parse(argumentos);
    if (parser.isSet(ajuda)) {
        std::fputs(kAjuda, stdout);
        return Ok;
    }
    if (parser.isSet(versao)) {
        std::fputs("vortena-report " VORTENA_VERSAO "\n", stdout);
        return Ok;
    }
    // Only the first offender is reported, and an unknown option takes precedence over a
    // positional argument.
    if (!parser.unknownOptionNames().isEmpty() || !parser.positionalArguments().isEmpty()) {
        QString arg;
        if (parser.unknownOptionNames().isEmpty()) {
            arg = parser.positionalArguments().constFirst();
        } else {
            arg = parser.unknownOptionNames().constFirst();
            // Qt keeps unknown names without their dashes: one letter gets one dash back and
            // longer names two, so "x" prints as "-x" and "foo" as "--foo".
            arg.prepend(arg.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"));
        }
        QTextStream(stderr) << "vortena-report: argumento desconhecido: " << arg << "\n\n"
                            << kAjuda;
        return Uso;
    }
    const bool json = parser.isSet(opcaoJson);

    // A signal to end ends the report at once, also while it waits for a database.
    plat::endsignals::install(-1);

    // A missing file ends with code 3 and its path in the message, before any configuration is
    // read.
    const QString arquivo = caminhoArquivoConfig();
    if (!QFileInfo(arquivo).isFile()) {
        return falha(SemArquivo, MSG_GADGETS_NAO_CONFIGURADAS + QStringLiteral("\n(") + arquivo +
                                     QStringLiteral(" não encontrado)"));
    }
    try {
        TConfig config(QStringLiteral("GadGetVendas"));
        config.CarregarIni();
        // The gadget's defaults, in memory only: this tool never writes the file.
        config.InstanciaVariaveis(QStringLiteral("GNQ"));
        // Any of the three left empty ends with code 4 without trying to connect.
        if (config.FCaminhoBanco.isEmpty() || config.FUsuario.isEmpty() ||
            config.FSenha.isEmpty()) {
            return falha(BancoNaoInformado, MSG_BANCO_NAO_INFORMADO);
        }

        TConexao conexao;
        conexao.setConfiguracao(config.FLocRem, config.FProtocolo, config.FServidor,
                                config.FCaminhoBanco, config.FUsuario, config.FSenha);
        // The message names the database and adds the connection's last error only when one was
        // recorded, as in "name: reason".
        if (!conexao.conectarBanco()) {
            QString nome;
            conexao.nomeBanco(nome);
            QString motivo = nome;
            if (!conexao.ultimoErro().isEmpty()) {
                motivo += QStringLiteral(": ") + conexao.ultimoErro();
            }
            return falha(SemConexao,
                         MSG_SEM_CONEXAO + QStringLiteral("\n(") + motivo + QStringLiteral(")"));
        }

        // The same bound as the gadget's refresh: a database that stops answering in the
        // middle of the statement ends the report with an error rather than never.
        auto calculo = std::async(std::launch::async,
                                  [&] { return TResumoVendas::calcular(config, conexao); });
        // The computation runs on its own thread so the wait can be bounded at kLimiteConsulta, 30
        // s; on timeout that thread still uses config and conexao by reference.
        if (calculo.wait_for(kLimiteConsulta) == std::future_status::timeout) {
            falha(ErroBanco, QStringLiteral("database error: o banco de dados não respondeu em "
                                            "%1 s")
                                 .arg(std::chrono::duration_cast<std::chrono::seconds>(
                                          kLimiteConsulta)
                                          .count()));
            // _Exit does not flush stdio, so the error line written just above is flushed first.
            std::fflush(nullptr);
            // Leaving main normally would run the future's destructor, which waits for the stuck
            // thread, and destroy config and conexao while it still uses them; _Exit skips both.
            std::_Exit(ErroBanco); // the statement's thread cannot be joined
        }
        // get rethrows anything calcular threw on the worker thread, so database and conversion
        // errors reach the catch clauses below as if raised here.
        const TResumoVendas resumo = calculo.get();
        if (json) {
            const QByteArray texto = resumo.comoJson();
            // The JSON text is written as the bytes comoJson returned, without going through a
            // text stream.
            std::fwrite(texto.constData(), 1, size_t(texto.size()), stdout);
        } else {
            QTextStream(stdout) << resumo.comoTexto();
        }
        return Ok;
    } catch (const plat::EConvertError& e) {
        return falha(ConfiguracaoInvalida, QStringLiteral("configuração inválida: ") + e.message());
    } catch (const plat::EIBError& e) {
        return falha(ErroBanco, QStringLiteral("erro do banco de dados: ") + e.message());
    } catch (const plat::Exception& e) {
        return falha(ErroBanco, e.message());
    }
}
