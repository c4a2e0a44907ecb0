#pragma once
// "Seleccione el importe": which of a fixed benefit's amounts a printed voucher shows, the
// original one or a later period's. TObservadorComprobantePrestacionFija installs the choice as
// the voucher's OnElegirImporte event. Both live with the forms: the observer opens a dialog.

#include "vouchers/UComprobanteImprimible.h"
#include "vouchers/UObservadorImportePrestacion.h"

#include <QDialog>

class QPushButton;
class QRadioButton;
class QTreeWidget;

class TfrmSeleccionImportePrestacionFija : public QDialog
{
    Q_OBJECT
public:
    TfrmSeleccionImportePrestacionFija(QWidget *padre,
                                       const QList<TAsignacionImportePeriodo> &asignaciones);
    ~TfrmSeleccionImportePrestacionFija() override;

    bool Original() const;
    // The later assignment chosen (-1: none).
    int Elegida() const;

private:
    QRadioButton *rbOriginal, *rbPosterior;
    QTreeWidget *lvAsignaciones;
    QPushButton *btnAceptar, *btnCancelar;
};

class TObservadorComprobantePrestacionFija : public IObservadorImportePrestacion
{
public:
    // Keeps the voucher (not owned) and installs its handler as the voucher's OnElegirImporte.
    TObservadorComprobantePrestacionFija(TComprobantePrestacionFija &comprobante, QWidget *ventana);
    ~TObservadorComprobantePrestacionFija() override;

    void Reiniciar() override { m_consultado = m_aceptado = false; }
    bool Consultado() const override { return m_consultado; }
    // The last choice was accepted (the reprint screen reads it after each print).
    bool Aceptado() const override { return m_aceptado; }

    // Makes it the watcher of the vouchers printed again.
    static void Registrar();

private:
    void ElegirImporte(const QList<TAsignacionImportePeriodo> &asignaciones, bool &imprimir,
                       TPeriodo &periodo, bool &original);

    TComprobantePrestacionFija &m_comprobante;
    QWidget *m_ventana;
    bool m_consultado = false;
    bool m_aceptado = false;
};
