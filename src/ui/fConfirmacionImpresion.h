#pragma once
// "Confirmación de Impresión": asked after each print of a voucher, whether it printed well.
// Every printing caller creates it once and asks it after each print, printing again while the
// answer is "No, re-imprimir".

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmConfirmacionImpresion;
}

class TfrmConfirmacionImpresion : public QDialog
{
    Q_OBJECT
public:
    enum TRespuesta { Continuar, Reimprimir, Cancelar };

    explicit TfrmConfirmacionImpresion(QWidget *padre = nullptr);
    ~TfrmConfirmacionImpresion() override;

    TRespuesta Preguntar();
    // True for "No, re-imprimir": the voucher is printed again.
    bool PedirReimpresion() { return Preguntar() == Reimprimir; }

private:
    std::unique_ptr<Ui::TfrmConfirmacionImpresion> ui;
    TRespuesta m_respuesta = Cancelar;
};
