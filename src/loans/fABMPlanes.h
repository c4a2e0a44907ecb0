#pragma once
// "Planes": maintenance of the plans behind loans, purchase orders and fixed benefits. The
// rules live in TEdicionPlan; the form shows the tabs the chosen type uses.

#include "loans/UPlanes.h"
#include "ui/UNewForm.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

class TfrmABMPlanes : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmABMPlanes(QWidget *padre = nullptr);
    ~TfrmABMPlanes() override;

    bool Preparar(const QStringList &argumentos) override;
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }

private:
    CMutual &Mutual() const;
    void Listar();
    void Seleccionado();
    void Nuevo();
    void Mostrar(const TPlan &p);
    TPlan Leer() const;
    void TipoCambiado();
    void ActualizarBotones();
    void GrabarClick();
    bool ValidarNumero(QLineEdit *campo);
    // "Buscar": a subject of the chosen analytic type into the analytic field.
    void BuscarAnalitica(QComboBox *tipo, QLineEdit *analitica);

    CMutual *m_mutual = nullptr;
    std::unique_ptr<TEdicionPlan> m_edicion;
    bool m_nuevo = true;
    bool m_llenando = false;
    QList<QPair<QString, QString>> m_cuentas;
    QList<QPair<QString, QString>> m_tipos;

    QTreeWidget *lvSearch;
    QTabWidget *pcPlan;
    QLineEdit *txtCodigo, *txtDescripcion, *txtNivel, *txtCuotas, *txtTnav, *txtNivelUsuario;
    QComboBox *cmbTipo, *cmbInduccion;
    QLabel *lblTnav;
    QCheckBox *chkIgnorar, *chkEspecial;
    QComboBox *cmbTipoAnaliticaCompra, *cmbCuentaCompra, *cmbFinanciacion;
    QLineEdit *txtAnaliticaCompra;
    QComboBox *cmbCuentaPrest, *cmbTipoAnaliticaPrest, *cmbObtencion;
    QLineEdit *txtAnaliticaPrest;
    QCheckBox *chkPermiteMasDeUno, *chkSuspendido;
    QLineEdit *txtCodigoPrestacion, *txtFactorSueldo, *txtValorAlta, *txtValorBaja;
    QPushButton *btnBuscarCompra, *btnBuscarPrest;
    QPushButton *btnNuevo, *btnGrabar, *btnEliminar, *btnSalir;
};
