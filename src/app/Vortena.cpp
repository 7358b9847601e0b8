// vortena: a desktop gadget that shows a store's net sales for a period against its target.

#include "app/UNuvoro.h"
#include "app/Versao.h"
#include "common/Registro.h"
#include "common/UFuncoesVariaveis.h"
#include "platform/Application.h"
#include "platform/EndSignals.h"
#include "platform/Errors.h"
#include "platform/MessageBoxes.h"

#include <QCommandLineParser>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

namespace {

const char* const kAjuda =
    "Uso: vortena [opções]\n"
    "\n"
    "Painel de vendas: um pequeno painel sobre a área de trabalho com as vendas líquidas da\n"
    "loja no período configurado, a tendência até o fim do período, a meta e o percentual\n"
    "atingido, lidos do banco de dados do ERP.\n"
    "\n"
    "  -h, --help       mostra este texto\n"
    "  -v, --version    mostra a versão do programa\n"
    "\n"
    "Aceita também as opções do Qt, como -platform xcb.\n"
    "\n"
    "Configuração: o arquivo C:\\TempBrenk\\ConfigGadGet.Ini, compartilhado pelos gadgets,\n"
    "que no Linux é $WINEPREFIX/drive_c/TempBrenk/ConfigGadGet.Ini (WINEPREFIX: ~/.wine\n"
    "quando não definido). Só uma cópia do programa roda por sessão; uma segunda termina\n"
    "sem aviso.\n";

// The options the gadget knows. Qt's own (-platform, -style...) are taken out of the
// arguments by the application object.
struct Opcoes {
    QCommandLineParser parser;
    QCommandLineOption ajuda{QStringList{QStringLiteral("h"), QStringLiteral("help")}};
    QCommandLineOption versao{QStringList{QStringLiteral("v"), QStringLiteral("version")}};

    explicit Opcoes(const QStringList& argumentos) {
        parser.addOption(ajuda);
        parser.addOption(versao);
        parser.parse(argumentos);
    }
};

QStringList argumentos(int argc, char** argv) {
    QStringList lista;
    for (int i = 0; i < argc; ++i) {
        lista << QString::fromLocal8Bit(argv[i]);
    }
    return lista;
}

// --help and --version answer at once: no lock, no display, no configuration.
bool respondeInformativas(int argc, char** argv) {
    const Opcoes opcoes(argumentos(argc, argv));
    if (opcoes.parser.isSet(opcoes.ajuda)) {
        std::fputs(kAjuda, stdout);
        return true;
    }
    if (opcoes.parser.isSet(opcoes.versao)) {
        std::fputs("vortena " VORTENA_VERSAO "\n", stdout);
        return true;
    }
    return false;
}

// What is left once Qt has taken its own options must be nothing.
bool argumentosValidos(const QStringList& restantes) {
    const Opcoes opcoes(restantes);
    QString erro;
    if (!opcoes.parser.unknownOptionNames().isEmpty()) {
        const QString nome = opcoes.parser.unknownOptionNames().constFirst();
        erro = QStringLiteral("opção desconhecida: %1%2")
                   .arg(nome.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), nome);
    } else if (!opcoes.parser.positionalArguments().isEmpty()) {
        erro = QStringLiteral("argumento inesperado: %1")
                   .arg(opcoes.parser.positionalArguments().constFirst());
    }
    if (erro.isEmpty()) {
        return true;
    }
    QTextStream(stderr) << "vortena: " << erro << "\nUse vortena --help para ver as opções.\n";
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (respondeInformativas(argc, argv)) {
        return 0;
    }
    // A second instance ends here, silently, before anything else happens.
    VerificaExeAberto(QStringLiteral("frmNuvoro"));

    // From here on a signal to end ends the program, while it starts and at every stage after.
    plat::endsignals::install(0);

    plat::escolhePlataforma();
    InstalaFormatoRegistro();
    const std::unique_ptr<plat::TApplication> app = plat::abreAplicacao(argc, argv);
    if (!argumentosValidos(app->arguments())) {
        return 2;
    }
    try {
        TfrmNuvoro form;
        if (form.encerramentoPedido()) {
            return 0;
        }
        form.show();
        const int rc = app->exec();
        // The configuration is saved by now. The start-up object, the configuration and the
        // connection live until the process ends; a database that no longer answers (a refresh
        // in flight, a rollback on a dead connection) must not keep the program from ending.
        std::fflush(nullptr);
        std::_Exit(rc);
    } catch (const plat::Exception& e) {
        // An error that start-up does not handle itself (the configuration file could not be
        // written): report it and end.
        plat::ShowError(e.message());
        return 1;
    }
}
