#pragma once
// "Cobranzas": the intake of a collection's result. A channel's answer file is loaded by the
// channel's processor (Cargar) and posted by the same processor (Grabar); without a file the
// amounts are typed in "Ingreso Manual de Cobranza" (double click on the list). The rules live
// in TIngresoCobranza; loading and posting a file run on workers behind the progress dialog.

#include "collections/UIngresoCobranza.h"
#include "ui/UNewForm.h"

#include <memory>

namespace Ui {
class TfrmCobranza;
}
class TfrmIngresoManualCobranza;

class TfrmCobranza : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmCobranza(QWidget *padre = nullptr);
    ~TfrmCobranza() override;

    bool Preparar(const QStringList &argumentos) override;
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }
    TIngresoCobranza *Ingreso() const { return m_ingreso.get(); }
    // The entry window while it is open.
    TfrmIngresoManualCobranza *IngresoManual() const { return m_manual; }

public slots:
    void CargarExecute();
    void GrabarExecute();
    void CancelarExecute();
    void IngresoManual(); // the list's double click

protected:
    // Closing (Salir, Escape, the window's button) with a load not posted asks first.
    void reject() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    CMutual &Mutual() const;
    void PeriodoCambiado(const QString &nuevo, const QString &anterior);
    void CargarCobranzasGeneradas();
    void LlenarFilas();
    void SeleccionarFila(int fila);
    int FilaSeleccionada() const;
    void MostrarFilaEnManual();
    void MenuFilas(const QPoint &donde);
    bool PuedeCerrar();
    void ActualizarAcciones();

    std::unique_ptr<Ui::TfrmCobranza> ui;
    CMutual *m_mutual = nullptr;
    std::unique_ptr<TIngresoCobranza> m_ingreso;
    TfrmIngresoManualCobranza *m_manual = nullptr;
    bool m_llenando = false;
};
