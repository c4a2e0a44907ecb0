#pragma once
// The settling screen of receipts, bonuses, annulment of advance loads, bank reversals, payment
// orders and supplier settlements: one form, its option's parameters telling them apart. The
// rules live in TRecibos; the form copies its fields in and shows what it holds.

#include "ui/UNewForm.h"
#include "vouchers/URecibos.h"

#include <memory>

namespace Ui {
class TfrmRecibos;
}
class TframeFormaDeCobroPago;
class TfrmConfirmacionImpresion;

class TfrmRecibos : public TNewForm, public IDialogosRecibo
{
    Q_OBJECT
public:
    explicit TfrmRecibos(QWidget *padre = nullptr);
    ~TfrmRecibos() override;

    // EFormcalcular "El form no fue parametrizado correctamente" with wrong parameters.
    bool Preparar(const QStringList &argumentos) override;
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }
    TRecibos *Recibos() const { return m_recibos.get(); }

    bool PedirImporte(const QString &leyenda, Currency &importe, Currency maximo,
                      const QString &signo, QDate *fecha) override;

    void done(int resultado) override;

private:
    CMutual &Mutual() const;
    void Mostrar();
    void MostrarTotales();
    void ActualizarBotones();
    void FechaEditada();
    void AnaliticaEditada();
    void BuscarAnalitica();
    void CuentaElegida(int indice);
    void GrabarClick();
    void ImprimirClick();

    std::unique_ptr<Ui::TfrmRecibos> ui;
    TframeFormaDeCobroPago *m_frame = nullptr;
    std::unique_ptr<TfrmConfirmacionImpresion> m_confirmacion;
    CMutual *m_mutual = nullptr;
    std::unique_ptr<TRecibos> m_recibos;
    QStringList m_argumentos;
    bool m_llenando = false;
};
