#pragma once
// "Entrega de Comprobantes": the money and purchase orders of members issued here in a date
// range, and the day the chosen ones were handed over. A voucher never printed cannot be
// delivered.

#include "ui/UNewForm.h"
#include "vouchers/UImpresionComprobantes.h"

#include <QDate>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TfrmEntregaComprobantes : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmEntregaComprobantes(QWidget *padre = nullptr);
    ~TfrmEntregaComprobantes() override;

    bool Preparar(const QStringList &argumentos) override;
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }
    // Selected rows never printed, as the current selection has them.
    int NoImpresosElegidos() const;
    // Checks the range and loads the list again (what closing a calendar does).
    void FechasCambiadas();

private:
    // A date entered or picked: checked unless the range is the one checked last.
    void RangoEditado();
    CMutual &Mutual() const;
    void Cargar();
    void Habilitar();
    void GrabarClick();

    CMutual *m_mutual = nullptr;
    QDate m_fechaEntrega;
    QDate m_desde, m_hasta; // the range last checked
    QList<TComprobanteListado> m_filas;

    QLineEdit *txtFecha;
    QDateEdit *dtpDesde, *dtpHasta;
    QTableWidget *lvComprobantes;
    QPushButton *btnGrabar, *btnSalir;
};
