#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class TBotaoOk;
class TGadget;
class TQuadroFigura;
class TRectangle;

// The About box of a gadget: a small rounded box, white at the top and light grey at the
// bottom, with the gadget's title, version, the ERP report its figures match and its
// description, all read from the gadget, so one box serves any gadget.
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);
    ~TfrmAbout() override;

    // Fills the four texts from the gadget; a null gadget leaves the box as it is.
    void CarregaInformacoes(const TGadget* Gadget);
    // Closes the box, which ends its modal showing.
    void btnOkClick();

    QFrame* Rectangle1 = nullptr;
    TQuadroFigura* imgIcone = nullptr;
    QLabel* lblTitulo = nullptr;
    QLabel* lblVersao = nullptr;
    QLabel* lblVer = nullptr;
    QLabel* lblRC = nullptr;
    QLabel* lblRelCons = nullptr;
    QLabel* lblDesc = nullptr;
    QLabel* txtDescricao = nullptr;
    TBotaoOk* btnOk = nullptr;
    TQuadroFigura* imgLogo = nullptr;
};

// The process-wide About box, made on first use and reused.
TfrmAbout* obterFrmAbout();
// Deletes the process-wide box now (it is otherwise deleted when the event loop ends).
void liberarFrmAbout();

// The About button of a gadget: the box filled from the gadget, placed by the reference
// rectangle, kept on the screen, its button focused, shown modally.
void abrirSobre(TGadget* gadget, TRectangle* referencia);
