/*
 * configVendas() builds a fixed base for the section GadGetVendas, and aplicar() then overwrites
 * named fields of that same TConfig in place, so a test states only how its case differs from the
 * base. Fields that configVendas() does not set keep whatever the TConfig constructor gives them.
 */
#pragma once

// Sales settings for the tests: March 2026 by days, invoiced sales of every branch, and a way
// to change a few of them by key, as the configuration file names them.

#include "gadgets/TConfig.h"

#include <QStringList>
#include <QtTest>

namespace vtest {

inline TConfig configVendas() {
    TConfig c(QStringLiteral("GadGetVendas"));
    c.FTrocas = QStringLiteral("0");
    c.FFiltroData = QStringLiteral("0");
    c.FDevolucoes = QStringLiteral("0");
    c.FPedidos = QStringLiteral("0");
    c.FTipoVenda = QStringLiteral("0000");
    c.FDataInicial = QStringLiteral("01/03/2026");
    c.FDataFinal = QStringLiteral("31/03/2026");
    c.FPeriodo = QStringLiteral("1");
    c.FHoraIniExp = QStringLiteral("08:00");
    c.FHoraFimExp = QStringLiteral("18:00");
    return c;
}

// Applies "Key=value" entries; an unknown key fails the test.
inline void aplicar(TConfig& c, const QStringList& settings) {
    for (const QString& kv : settings) {
        // The key is the text before the first '='. The value is everything after it, further '='
        // signs included, so "Feriados=a=b" gives "a=b". An entry with no '=' is all key, with an
        // empty value.
        const QString key = kv.section(u'=', 0, 0);
        const QString value = kv.section(u'=', 1);
        // Each key is matched exactly, case included, to a pointer to its field. Any other key
        // yields nullptr.
        QString* campo = key == QLatin1String("Trocas")        ? &c.FTrocas
                         : key == QLatin1String("FiltroData")  ? &c.FFiltroData
                         : key == QLatin1String("Empresa")     ? &c.FEmpresa
                         : key == QLatin1String("Devolucoes")  ? &c.FDevolucoes
                         : key == QLatin1String("Pedidos")     ? &c.FPedidos
                         : key == QLatin1String("TipoVenda")   ? &c.FTipoVenda
                         : key == QLatin1String("TiposPedido") ? &c.FTiposPedido
                         : key == QLatin1String("DataInicial") ? &c.FDataInicial
                         : key == QLatin1String("DataFinal")   ? &c.FDataFinal
                         : key == QLatin1String("Periodo")     ? &c.FPeriodo
                         : key == QLatin1String("HoraIniExp")  ? &c.FHoraIniExp
                         : key == QLatin1String("HoraFimExp")  ? &c.FHoraFimExp
                         : key == QLatin1String("Meta")        ? &c.FMeta
                         : key == QLatin1String("DiasVenda")   ? &c.FDiasVenda
                         : key == QLatin1String("Feriados")    ? &c.FFeriados
                                                               : nullptr;
        // On an unknown key QVERIFY2 returns from aplicar with the key as its message, so the
        // entries after it are not applied.
        QVERIFY2(campo, qPrintable(key));
        *campo = value;
    }
}

} // namespace vtest
