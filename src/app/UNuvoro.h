#pragma once

#include "gadgets/ClassNuvoro.h"
#include "gadgets/TInicializacao.h"
#include "scene/TForm.h"

#include <memory>

// The host form: a borderless, fully transparent window as large as the primary screen, on
// which the gadget is drawn. Only the gadget's own pixels take the pointer.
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

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void aviso(const QString& texto) override;
    void mensagem(const QString& texto) override;
    void encerrar() override;

    std::unique_ptr<TInicializacao> m_inic;
    // Declared after the start-up object, so the gadget goes first; before the scene, which
    // the form frees after its members.
    std::unique_ptr<TNuvoro> m_gadget;
    bool m_encerrar = false;
    bool m_mostrado = false;
};

// The host form and the start-up object (set when the form is created).
extern TfrmNuvoro* frmNuvoro;
extern TInicializacao* Inic;
// The sales gadget, created at the host form's first activation.
extern TNuvoro* Gadget;
