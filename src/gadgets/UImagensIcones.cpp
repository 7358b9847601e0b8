#include "gadgets/UImagensIcones.h"

#include <memory>

const TImagensIcones* ImagensIcones = nullptr;

// The pictures are compiled into a static library; their registration is pulled in here.
static int registraRecursos() {
    Q_INIT_RESOURCE(vortena);
    return 1;
}

static void garanteRecursos() {
    static const int registrados = registraRecursos();
    (void)registrados;
}

namespace {

TBitmap figura(const char* nome) {
    garanteRecursos();
    return TBitmap(QStringLiteral(":/vortena/") + QLatin1String(nome) + QStringLiteral(".svg"));
}

} // namespace

TImagensIcones::TImagensIcones()
    : imgIcoMin(figura("imgIcoMin")), imgIcoAbout(figura("imgIcoAbout")),
      imgIcoConfig(figura("imgIcoConfig")), imgIcoFechar(figura("imgIcoFechar")),
      imgIcoMax(figura("imgIcoMax")), imgIcoMover(figura("imgIcoMover")),
      imgLogoBrenk(figura("imgLogoBrenk")), imgLogoCinza(figura("imgLogoCinza")),
      imgGauge(figura("imgGauge")), imgTermometro(figura("imgTermometro")),
      imgIcoVelho(figura("imgIcoVelho")) {}

void CriaImagensIcones() {
    static std::unique_ptr<const TImagensIcones> loja;
    if (!loja) {
        loja = std::make_unique<const TImagensIcones>();
        ImagensIcones = loja.get();
    }
}

QIcon IconePrograma() {
    // One icon for the whole run: each new icon of the drawing would be rasterised again, and
    // its pixmaps kept in the pixmap cache beside the older ones', at every refresh.
    static const QIcon icone = [] {
        garanteRecursos();
        return QIcon(QStringLiteral(":/vortena/vortena.svg"));
    }();
    return icone;
}
