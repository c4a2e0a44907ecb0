#pragma once
// The means of collection and payment as every settling screen embeds them: the means offered,
// ">>" and "<<", the assigned lines (a double click edits one's amount) and the totals. The
// frame shows the controller it is bound to and gives it its dialogs; the rules are the
// controller's (UAsignarFormasCobroPago.h).

#include "treasury/UAsignarFormasCobroPago.h"

#include <QWidget>
#include <memory>

namespace Ui {
class TframeFormaDeCobroPago;
}

class TframeFormaDeCobroPago : public QWidget, public IDialogosFormas
{
    Q_OBJECT
public:
    explicit TframeFormaDeCobroPago(QWidget *padre = nullptr);
    ~TframeFormaDeCobroPago() override;

    // Binds the controller (not owned) and runs its Asociar: the lists show its means and
    // lines, the buttons act on it.
    void Asociar(TAsignarFormasCobroPago *controlador);
    TAsignarFormasCobroPago *Controlador() const { return m_controlador; }
    // Shows the controller's lists and totals again.
    void Refrescar();

    TEleccionSaldos ElegirSaldos(const QString &leyenda, const QList<TRenglonFormaPago> &saldos,
                                 QList<int> &elegidos) override;
    bool PedirDatos(TDatosCobroPago &datos) override;
    bool PedirCobranza(TDatosCobranza &datos) override;

private:
    void ActualizarBotones();
    int FormaSeleccionada() const;
    int RenglonSeleccionado() const;

    std::unique_ptr<Ui::TframeFormaDeCobroPago> ui;
    TAsignarFormasCobroPago *m_controlador = nullptr;
};
