// Shows the settings dialog (on a fixture database, no configuration file) and the About box
// side by side on the X display, for run_dialogs.sh to photograph and check.

#include "dialogs/UAbout.h"
#include "dialogs/UConfGadGet.h"
#include "gadgets/TConexao.h"
#include "gadgets/TConfig.h"
#include "platform/Application.h"
#include "platform/SysUtils.h"
#include "support/ErpFixture.h"

#include <QLabel>
#include <cstdio>

int main(int argc, char** argv) {
    plat::TApplication app(argc, argv);
    plat::setFormatSettings(plat::TFormatSettings::forLocale(QStringLiteral("pt_BR")));

    vtest::TempDbDir dir;
    vtest::ErpFixture erp(dir.freshPath());
    erp.addFilial(QStringLiteral("01"), QStringLiteral("Loja Centro"));
    erp.addTipoVenda(QStringLiteral("001"), QStringLiteral("Varejo"));
    TConexao conexao;
    conexao.setConfiguracao(QStringLiteral("L"), QString(), QString(), erp.databaseName(),
                            QStringLiteral("SYSDBA"), vtest::localPassword());
    if (!conexao.conectarBanco()) {
        std::fprintf(stderr, "no database\n");
        return 2;
    }
    TConfig config(QStringLiteral("GadGetVendas"));

    TFrmConfiguracao configuracao(&config, &conexao);
    configuracao.move(20, 20);
    configuracao.show();

    TfrmAbout sobre;
    sobre.lblTitulo->setText(QStringLiteral("Vendas"));
    sobre.move(400, 20);
    sobre.show();
    return app.exec();
}
