#pragma once

#include "gadgets/ClassNuvoro.h"
#include "gadgets/TInicializacao.h"
#include "scene/TForm.h"

#include <memory>

class QScreen;
class QTimer;

// The host form: a borderless, fully transparent window over the whole desktop (every
// monitor), on which the gadget is drawn. Only the gadget's own pixels take the pointer. When
// monitors come or go, it follows the desktop and brings back a gadget left on no screen.
class TfrmNuvoro : public TForm, private TAvisosInicio {
    Q_OBJECT
public:
    explicit TfrmNuvoro(QWidget* parent = nullptr);
    ~TfrmNuvoro() override;

    // True when start-up asked for the program to end (a failure already reported).
    bool encerramentoPedido() const { return m_encerrar; }

    void FormCreate();
    void FormActivate();
    void FormDestroy();

    // Covers the whole desktop, every monitor, so the gadget can be dragged onto any of them;
    // the scene's coordinates are the desktop's.
    void CobreTelas();

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void vigiaTela(QScreen* tela);
    void agendaTelas();
    void telasMudaram();

    void aviso(const QString& texto) override;
    void mensagem(const QString& texto) override;
    void encerrar() override;

    std::unique_ptr<TInicializacao> m_inic;
    // Declared after the start-up object, so the gadget goes first; before the scene, which
    // the form frees after its members.
    std::unique_ptr<TNuvoro> m_gadget;
    bool m_encerrar = false;
    bool m_mostrado = false;
    // Monitor changes come in bursts: they are handled once the burst is over.
    QTimer* m_telasTimer = nullptr;
};

// The host form and the start-up object (set when the form is created).
extern TfrmNuvoro* frmNuvoro;
extern TInicializacao* Inic;
// The sales gadget, created at the host form's first activation.
extern TNuvoro* Gadget;
