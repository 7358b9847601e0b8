// Helper of the sales gadget's end-to-end script (vendas.sh): builds the fixture database,
// reads the screenshots.
//
//   e2e_vendas banco <database name>
//       creates the ERP database (a plain path: embedded; "host/port:/path": through that
//       server) with the March 2001 sales: 3.000,00 + 2.500,50 sold, 500,50 returned, so the
//       month's net total is exactly 5.000,00; orders outside the month or cancelled do not
//       count. Branch "001" is "Loja Centro".
//   e2e_vendas ponteiro <screenshot.png> <pivot x> <pivot y>
//       the dial's needle points straight up from the pivot: red above it, none beside it.
//   e2e_vendas termometro <screenshot.png> <base x> <base y> <percentage>
//       the thermometer's dark red column rises <percentage> pixels above its base.
//
// Exit status 0 when every check holds, 1 otherwise; each check prints "ok" or "FAIL".

#include "support/ErpFixture.h"

#include "platform/Errors.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>

#include <cstdio>
#include <cstdlib>

namespace {

int falhas = 0;

void confere(bool ok, const QString& oQue) {
    std::printf("%s - %s\n", ok ? "ok  " : "FAIL", qPrintable(oQue));
    if (!ok) {
        ++falhas;
    }
}

int criaBanco(const QString& nome) {
    vtest::ErpFixture erp(nome);
    erp.addFilial(QStringLiteral("001"), QStringLiteral("Loja Centro"));
    erp.addFilial(QStringLiteral("002"), QStringLiteral("Loja Norte"));
    erp.addOperacao(QStringLiteral("5102"));
    erp.addOperacao(QStringLiteral("1202"), QStringLiteral("N"), QStringLiteral("S"));

    auto pedido = [&](QDate dia, double total, const QString& oper = QStringLiteral("5102"),
                      const QString& faturado = QStringLiteral("S")) {
        vtest::Pedido p;
        p.dataPedido = dia;
        p.dataFatura = dia;
        p.totalPedido = total;
        p.codOper = oper;
        p.faturado = faturado;
        erp.addPedido(p);
    };
    pedido(QDate(2001, 3, 1), 3000.00);
    pedido(QDate(2001, 3, 15), 2500.50);
    pedido(QDate(2001, 3, 31), 500.50, QStringLiteral("1202")); // a return
    pedido(QDate(2001, 2, 28), 999.00);                           // the month before
    pedido(QDate(2001, 4, 1), 888.00);                            // the month after
    pedido(QDate(2001, 3, 10), 777.00, QStringLiteral("5102"), QStringLiteral("X")); // cancelled
    // Kept: the database stays for the program under test; the script removes its folder.
    erp.detach();
    return 0;
}

// The screenshot's pixels as the checks need them.
struct Tela {
    QImage img;
    bool carregar(const QString& arquivo) {
        img = QImage(arquivo).convertToFormat(QImage::Format_RGB32);
        confere(!img.isNull(), QStringLiteral("screenshot %1 readable").arg(arquivo));
        return !img.isNull();
    }
    QRgb px(int x, int y) const {
        return img.rect().contains(x, y) ? img.pixel(x, y) : qRgb(0, 0, 0);
    }
    // Counts the pixels of a rectangle (edges included) that pass the test.
    template <typename Teste>
    int conta(int x0, int y0, int x1, int y1, Teste teste) const {
        int n = 0;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                n += teste(px(x, y)) ? 1 : 0;
            }
        }
        return n;
    }
};

// The needle's red, antialiased edges included; the dial's orange-red scale has more green.
bool vermelhoPonteiro(QRgb c) {
    return qRed(c) >= 170 && qGreen(c) <= 90 && qBlue(c) <= 90;
}

// The column's dark red, #9D1717.
bool vermelhoEscuro(QRgb c) {
    return std::abs(qRed(c) - 0x9D) <= 14 && std::abs(qGreen(c) - 0x17) <= 14 &&
           std::abs(qBlue(c) - 0x17) <= 14;
}

int ponteiro(const QString& arquivo, int px, int py) {
    Tela t;
    if (!t.carregar(arquivo)) {
        return 1;
    }
    // The needle is 61 long and 2 wide; most of it lies in a thin column above the pivot.
    const int acima = t.conta(px - 3, py - 56, px + 3, py - 8, vermelhoPonteiro);
    confere(acima >= 40,
            QStringLiteral("needle above the pivot (%1,%2): %3 red pixels").arg(px).arg(py).arg(acima));
    const int esquerda = t.conta(px - 45, py - 6, px - 6, py + 6, vermelhoPonteiro);
    const int direita = t.conta(px + 6, py - 6, px + 45, py + 6, vermelhoPonteiro);
    confere(esquerda == 0 && direita == 0,
            QStringLiteral("nothing red beside the pivot: %1 left, %2 right").arg(esquerda).arg(direita));
    // Above the needle's tip the dial is clear of it.
    const int alem = t.conta(px - 3, py - 75, px + 3, py - 64, vermelhoPonteiro);
    confere(alem == 0, QStringLiteral("nothing red beyond the needle's tip: %1").arg(alem));
    return falhas ? 1 : 0;
}

int termometro(const QString& arquivo, double bx, double by, int porcentagem) {
    Tela t;
    if (!t.carregar(arquivo)) {
        return 1;
    }
    // The column is 10 wide: turned by 270 degrees about its base, its height lies left of the
    // base's X. Look at its middle, away from the antialiased edges.
    const int x0 = int(bx) - 8;
    const int x1 = int(bx) - 3;
    const int topo = int(by) - porcentagem;
    int linhasCheias = 0;
    for (int y = topo + 2; y <= int(by) - 2; ++y) {
        linhasCheias += t.conta(x0, y, x1, y, vermelhoEscuro) == x1 - x0 + 1 ? 1 : 0;
    }
    const int esperadas = int(by) - 2 - (topo + 2) + 1;
    confere(linhasCheias == esperadas,
            QStringLiteral("column filled from its base (y %1) up to y %2: %3 of %4 rows")
                .arg(by)
                .arg(topo)
                .arg(linhasCheias)
                .arg(esperadas));
    const int acima = t.conta(x0, topo - 20, x1, topo - 2, vermelhoEscuro);
    confere(acima == 0, QStringLiteral("nothing dark red above the column's top: %1").arg(acima));
    return falhas ? 1 : 0;
}

int uso() {
    std::fputs("usage: e2e_vendas banco <db> | ponteiro <png> <x> <y> | "
               "termometro <png> <x> <y> <percent>\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    const QString cmd = a.value(1);
    try {
        if (cmd == QLatin1String("banco") && a.size() == 3) {
            return criaBanco(a[2]);
        }
        if (cmd == QLatin1String("ponteiro") && a.size() == 5) {
            return ponteiro(a[2], a[3].toInt(), a[4].toInt());
        }
        if (cmd == QLatin1String("termometro") && a.size() == 6) {
            return termometro(a[2], a[3].toDouble(), a[4].toDouble(), a[5].toInt());
        }
    } catch (const plat::Exception& e) {
        std::fprintf(stderr, "e2e_vendas: %s\n", qPrintable(e.message()));
        return 1;
    }
    return uso();
}
