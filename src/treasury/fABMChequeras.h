/*
 * A dialog class that owns its TABMChequeras and holds the widgets that mirror it. m_cargando
 * marks programmatic filling, so signal handlers ignore it. m_validando stops a number field from
 * being validated again while its message is open.
 */
#pragma once
// "ABM de Chequeras": the checkbooks, the formats of their sequences and the numbered cheques
// of a pre-printed one. The rules are TABMChequeras'.

#include "treasury/UChequeras.h"
#include "treasury/fBaseCheques.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

class TfrmABMChequeras : public TfrmBaseCheques
{
    Q_OBJECT
public:
    explicit TfrmABMChequeras(QWidget *padre = nullptr);
    ~TfrmABMChequeras() override;
    bool Preparar(const QStringList &argumentos) override;
    // Null until Preparar has run.
    TABMChequeras *ABM() const { return m_abm.get(); }

private:
    void Mostrar();
    void MostrarSecuencias();
    void Leer();
    void ActualizarBotones();
    void Seleccionado();
    void EditarSecuencia(int fila);
    void BuscarAnalitica();
    void NumeroDejado(QLineEdit *campo);

    std::unique_ptr<TABMChequeras> m_abm;
    // Set while Mostrar or Preparar fills widgets, so handlers neither call Leer nor reselect.
    bool m_cargando = false;
    bool m_validando = false;
    QTabWidget *pcChequeras;
    QTreeWidget *lvChequeras;
    QLineEdit *txtCodigo;
    QComboBox *cboTipoAnalitica;
    QLineEdit *txtAnalitica;
    QPushButton *btnBuscar;
    QComboBox *cboTipoComprob;
    QLineEdit *txtNroChequera;
    QComboBox *cboTipo;
    QLineEdit *txtLetra;
    QCheckBox *chkActiva;
    QLineEdit *txtDesde;
    QLineEdit *txtHasta;
    QLineEdit *txtProximo;
    QTreeWidget *lvSecuencias;
    QComboBox *cboProxima;
    QTreeWidget *lvEmitidos;
    QPushButton *btnAnularNumero;
    QPushButton *btnNuevo;
    QPushButton *btnEliminar;
    QPushButton *btnGrabar;
    QPushButton *btnCancelar;
    QPushButton *btnSalir;
};
