#pragma once
// "Prestaciones Fijas": the fixed benefits assigned to the active member, and "Prestaciones
// Asignadas", the dialog that edits one assignment. The rules live in TPrestacionesSocio.

#include "loans/UPrestacionesFijas.h"
#include "ui/UNewForm.h"

#include <functional>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TframeBusquedaSocio;

class TfrmPrestAsignadas : public QDialog
{
    Q_OBJECT
public:
    TfrmPrestAsignadas(QWidget *padre, const QString &socio, const TAsignacion &a);
    ~TfrmPrestAsignadas() override;

    QDate Inicio() const { return m_inicio; }
    QDate Fin() const { return m_fin; }
    int Cuotas() const { return m_cuotas; }
    bool Suspendido() const;
    Currency Importe() const { return m_importe; }
    // The member's available amount for the typed dates; an amount above it is asked about.
    std::function<Currency(const QDate &inicio, const QDate &fin)> Disponible;

private:
    void AceptarClick();
    bool LeerFecha(QLineEdit *campo, QDate &fecha);

    QDate m_inicio, m_fin;
    int m_cuotas = 0;
    Currency m_importe;
    QLineEdit *txtFechaInicio, *txtFechaFin, *txtTotalCuotas, *txtCuotasDescontadas,
        *txtImporteInicial;
    QCheckBox *chkSuspendido, *chkBaja;
    QPushButton *btnAceptar, *btnCancelar;
};

class TfrmPrestFijasSocio : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmPrestFijasSocio(QWidget *padre = nullptr);
    ~TfrmPrestFijasSocio() override;

    // EFormcalcular "Debe seleccionar un socio" without an active member.
    bool Preparar(const QStringList &argumentos) override;
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }
    TPrestacionesSocio *Prestaciones() const { return m_prestaciones.get(); }

private:
    CMutual &Mutual() const;
    void Mostrar();
    void SocioElegido();
    void AgregarClick();
    void QuitarClick();
    void EditarFila();
    void GrabarClick();
    void ImprimirClick();

    CMutual *m_mutual = nullptr;
    QString m_socio;
    std::unique_ptr<TPrestacionesSocio> m_prestaciones;
    bool m_grabado = false;
    QLineEdit *txtSocio;
    TframeBusquedaSocio *m_busqueda = nullptr;
    QTreeWidget *lvDisponibles, *lvAsignadas;
    QPushButton *btnAgregar, *btnQuitar, *btnGrabar, *btnImprimir, *btnSalir;
};
