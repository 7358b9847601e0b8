#pragma once

#include "scene/TShapes.h"
#include "scene/TTimer.h"

#include <QPoint>
#include <QRect>
#include <QPointer>
#include <QString>
#include <memory>

class QScreen;
class QWidget;
class TConexao;
class TConfig;
class TForm;
class TInicializacao;

// The version every gadget of this build reports.
inline const QString VERSAO_GADGET = QStringLiteral("17.04bb");

// The chrome every gadget shares, drawn on the host form: a transparent container
// (rtgGadget) holding the gadget's content and, to its right, a strip of six buttons
// (close, maximise, minimise, settings, About, move) that shows while the pointer is over
// the gadget and fades out one second after it leaves. The gadget is dragged with the left
// button by its move handle or by any content control registered with AssociaEventosComuns;
// the position is saved when the button is released. The main timer calls IniciarGadget.
//
// The buttons, the hover events and the main timer call the virtual operations below, so a
// subclass's override is what runs. The visual parts are public: the subclass, the dialogs
// and the About box work on them directly.
class TGadget : public TComponent {
public:
    explicit TGadget(TForm* AOwner);
    ~TGadget() override;
    TGadget(const TGadget&) = delete;
    TGadget& operator=(const TGadget&) = delete;

    void setConfig(TConfig* Conf) { FConfig = Conf; }
    void setConexao(TConexao* Conex) { FConexao = Conex; }
    void setInicializacao(TInicializacao* Inicializacao) { FIni = Inicializacao; }
    void setInformacoes(const QString& Titulo, const QString& Versao, const QString& RelCons,
                        const QString& Desc);

    // The title, or "Quorin Gadgets" when none was set.
    QString getTitulo() const;
    // The version, or VERSAO_GADGET when none was set.
    QString getVersao() const;
    // The ERP report whose figures the gadget's figures match.
    QString getRelCons() const { return FRelCons; }
    QString getDescricao() const { return FDescricao; }

    // First placement: the saved position, or the top right of the primary screen (20 pixels
    // from the top). A saved position that is not a whole number raises plat::EConvertError;
    // one on no present screen counts as none saved (nothing is written).
    void PosicionaGadGet();
    // Brings a gadget lost off the screen back to the first placement's top right corner of
    // the primary screen, in front, and saves that position.
    void TrazerParaTela();
    // Whether enough of the gadget to take hold of lies on one of the present screens.
    bool NaTela() const;
    // A gadget left on no screen (its monitor went away) comes back to the top right of the
    // primary screen, as at its first placement; nothing is saved.
    void RecolocaSeForaDaTela();
    // The gadget's container on the desktop, in screen coordinates.
    QRect RetanguloGlobal() const;
    // The screen that holds the gadget (the most of it), or the primary screen.
    QScreen* TelaDoGadget() const;
    // Fits the container and the strip around a content rectangle placed at (0, 0); with
    // RetiraMaxMin true the maximise and minimise buttons go.
    void AjustaGadget(TRectangle* RectBase, bool RetiraMaxMin);
    // Hides the maximise and minimise buttons and closes the gap they leave.
    void RetiraMaxMin();
    // Makes a content control, and every control it owns, a drag surface that shows the strip
    // on hover.
    void AssociaEventosComuns(TControl* Rectang);
    // Places a dialog over a content rectangle of the gadget, centred on it horizontally with
    // its top at the gadget's top (aligned with the rectangle's corner when of equal width).
    void VerificaPosForm(QWidget* Form, TRectangle* rtgComp);
    // Keeps a form inside the screen that holds the gadget; the right and bottom edges win.
    void VerificaMargens(QWidget* Form);

    // The overridable operations.
    virtual void RFecharClick(TComponent* Sender);
    virtual void RFecharMouseEnter(TComponent* Sender);
    virtual void RFecharMouseLeave(TComponent* Sender);
    virtual void RMaximizarClick(TComponent* Sender);
    virtual void RMinimizarClick(TComponent* Sender);
    virtual void RConfClick(TComponent* Sender) = 0;
    virtual void RAboutClick(TComponent* Sender) = 0;
    // (Re)starts the gadget: applies the settings and refreshes the content.
    virtual void IniciarGadget(TComponent* Sender) = 0;

    // Saves the gadget's position into its settings and the file.
    void SalvaPosicao();

    void RMoverMouseDown(TComponent* Sender, const TMouseInfo& info);
    void RMoverMouseUp(TComponent* Sender, const TMouseInfo& info);
    void tmrMoverTimer(TComponent* Sender);
    void tmrEscMenuTimer(TComponent* Sender);

    // True while a drag is in progress.
    bool Capturando() const { return Capturar; }
    // True while the strip is fading out.
    bool Esmaecendo() const { return FPassosFade > 0; }

    TRectangle* rtgGadget = nullptr;
    TRectangle* rtgMenu = nullptr;
    TRectangle* rtgFechar = nullptr;
    TRectangle* rtgMax = nullptr;
    TRectangle* rtgMin = nullptr;
    TRectangle* rtgConfig = nullptr;
    TRectangle* rtgAbout = nullptr;
    TRectangle* rtgMover = nullptr;

    std::unique_ptr<TTimer> tmrMover;
    std::unique_ptr<TTimer> tmrEscMenu;
    std::unique_ptr<TTimer> tmrPrincipal;

    TConfig* FConfig = nullptr;
    TConexao* FConexao = nullptr;
    TInicializacao* FIni = nullptr;
    TForm* frmPrincipal = nullptr;

protected:
    // The configured opacity of the content (Transparencia as a percentage), 1 when the
    // setting is not a whole number.
    double OpacidadeConfigurada() const;

private:
    TRectangle* CriaBotao(const TBitmap& figura, double y);
    void AjustaOpacidadeConteudo(double opacidade);
    void passoFade(TComponent* Sender);
    // Where the scene's (0, 0) lies on the desktop.
    QPoint OrigemCena() const;
    // The first placement's corner: the primary screen's top right, 20 pixels from the top.
    void PosicaoInicial();

    QPoint MouseDownInic;
    QPoint MouseDownAtu;
    QPoint PosIniObjeto;
    bool Capturar = false;

    QString FTitulo;
    QString FVersao;
    QString FRelCons;
    QString FDescricao;

    // The fade runs in steps on a timer of its own, so the pointer and the other timers keep
    // working while it runs.
    std::unique_ptr<TTimer> tmrFade;
    int FPassosFade = 0;
    // The container is freed with the gadget, unless the scene went first.
    QPointer<TRectangle> FContainer;
};
