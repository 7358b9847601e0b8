#pragma once

#include "gadgets/RitmoVendas.h"

#include <QString>

class TConfig;
class TConexao;

// The figures the sales gadget shows, for reports outside the gadget.
struct TResumoVendas {
    QString dataInicial; // as stored in the settings
    QString dataFinal;
    QString empresa;     // the branch code, empty for all branches
    QString filial;      // the branch's name, or "Todas as Filiais"
    double vendas = 0;   // net sales of the period
    double tendencia = 0;
    double meta = 0;
    bool temMeta = false; // a target greater than zero
    double porcentagem = 0; // of the target reached; 0 without a target
    TRitmoVendas ritmo;     // the pace against the target, at the moment of the run

    // Runs the gadget's computation on an open connection. Conversion and database errors
    // reach the caller.
    static TResumoVendas calcular(TConfig& config, TConexao& conexao);

    // Aligned text, numbers formatted as the gadget formats them; with a target, the pace
    // figures follow: where the total should be by now, what is missing, per selling day (or
    // business hour) still ahead, and the pace word.
    QString comoTexto() const;
    // The figures as one JSON object for scripts: ISO dates (yyyy-mm-dd), amounts and the
    // percentage rounded to the cent, and the pace figures (null without a target). A date that does not convert raises plat::EConvertError.
    QByteArray comoJson() const;
};
