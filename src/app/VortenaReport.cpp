// vortena-report: the sales gadget's figures on the command line, from the same configuration
// file and the same database, computed by the same code.

#include "gadgets/ResumoVendas.h"
#include "gadgets/TConexao.h"
#include "gadgets/TConfig.h"
#include "gadgets/TInicializacao.h"
#include "platform/Errors.h"

#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <cstring>

namespace {

enum Saida {
    Ok = 0,
    Uso = 2,
    SemArquivo = 3,
    BancoNaoInformado = 4,
    SemConexao = 5,
    ConfiguracaoInvalida = 6,
    ErroBanco = 7,
};

const char* const kAjuda =
    "Usage: vortena-report [--json]\n"
    "\n"
    "Prints the sales gadget's figures for its configured period: period, branch, net sales,\n"
    "projection to the end of the period, target and percentage reached. Numbers are\n"
    "formatted with the system's regional settings (LC_ALL, LC_NUMERIC, LC_TIME, LANG), as\n"
    "the gadget formats them.\n"
    "\n"
    "  --json    print the raw numbers as one JSON object: period_start, period_end,\n"
    "            branch_code, branch_name, total, projection, target, percentage\n"
    "            (null without a target)\n"
    "  --help    show this text\n"
    "\n"
    "Configuration: the file the gadget family shares, C:\\TempBrenk\\ConfigGadGet.Ini,\n"
    "which is $WINEPREFIX/drive_c/TempBrenk/ConfigGadGet.Ini (WINEPREFIX defaults to\n"
    "~/.wine). The database settings come from its [Configuracoes] section, the filters\n"
    "from [GadGetVendas]; the file is only read. An embedded database (a local file) can be\n"
    "open in one process only: while the gadget has it open, point both at a server.\n"
    "\n"
    "Exit status: 0 figures printed; 2 bad usage; 3 no configuration file; 4 database\n"
    "settings missing; 5 no connection to the database; 6 a setting that does not convert;\n"
    "7 a database error.\n";

int falha(Saida codigo, const QString& texto) {
    QString t = texto;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QTextStream(stderr) << "vortena-report: " << t << '\n';
    return codigo;
}

} // namespace

int main(int argc, char** argv) {
    bool json = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--json") == 0) {
            json = true;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kAjuda, stdout);
            return Ok;
        } else {
            std::fprintf(stderr, "vortena-report: unknown argument '%s'\n\n%s", argv[i], kAjuda);
            return Uso;
        }
    }

    const QString arquivo = caminhoArquivoConfig();
    if (!QFileInfo(arquivo).isFile()) {
        return falha(SemArquivo, MSG_GADGETS_NAO_CONFIGURADAS + QStringLiteral("\n(") + arquivo +
                                     QStringLiteral(" not found)"));
    }
    try {
        TConfig config(QStringLiteral("GadGetVendas"));
        config.CarregarIni();
        // The gadget's defaults, in memory only: this tool never writes the file.
        config.InstanciaVariaveis(QStringLiteral("GNQ"));
        if (config.FCaminhoBanco.isEmpty() || config.FUsuario.isEmpty() ||
            config.FSenha.isEmpty()) {
            return falha(BancoNaoInformado, MSG_BANCO_NAO_INFORMADO);
        }

        TConexao conexao;
        conexao.setConfiguracao(config.FLocRem, config.FProtocolo, config.FServidor,
                                config.FCaminhoBanco, config.FUsuario, config.FSenha);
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

        const TResumoVendas resumo = TResumoVendas::calcular(config, conexao);
        if (json) {
            const QByteArray texto = resumo.comoJson();
            std::fwrite(texto.constData(), 1, size_t(texto.size()), stdout);
        } else {
            QTextStream(stdout) << resumo.comoTexto();
        }
        return Ok;
    } catch (const plat::EConvertError& e) {
        return falha(ConfiguracaoInvalida, QStringLiteral("invalid setting: ") + e.message());
    } catch (const plat::EIBError& e) {
        return falha(ErroBanco, QStringLiteral("database error: ") + e.message());
    } catch (const plat::Exception& e) {
        return falha(ErroBanco, e.message());
    }
}
