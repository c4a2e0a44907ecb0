#pragma once
// The maintenance forms of the catalogue tables, each one the generic form with its fields and,
// for a few, the rules of their own: the banks' collection group, the employers' tentative
// dates, the means' analytic type proposed by the account and the numbering of the derived
// voucher.

#include "tables/UFechasTentativas.h"
#include "tables/fABMTabla.h"

class QComboBox;
class QLineEdit;
class QTreeWidget;

#define ORBELIA_FORM_ABM(Clase)                                                                    \
    class Clase : public TfrmABMTabla                                                              \
    {                                                                                              \
    public:                                                                                        \
        explicit Clase(QWidget *padre = nullptr);                                                  \
    }

ORBELIA_FORM_ABM(TfrmABMConceptosDescuento);
ORBELIA_FORM_ABM(TfrmABMMotivosAlta);
ORBELIA_FORM_ABM(TfrmABMTiposSocio);
ORBELIA_FORM_ABM(TfrmABMEstadosSocios);
ORBELIA_FORM_ABM(TfrmABMFormularios);
ORBELIA_FORM_ABM(TfrmABMTiposEmpleado);
ORBELIA_FORM_ABM(TfrmABMTiposDocumento);
ORBELIA_FORM_ABM(TfrmABMPaisesProvinciasLocalidades);
ORBELIA_FORM_ABM(TfrmABMProveedores);

class TfrmABMBancos : public TfrmABMTabla
{
    Q_OBJECT
public:
    explicit TfrmABMBancos(QWidget *padre = nullptr);

protected:
    void AlMostrar(const TValores &v) override;
    void AlCambiar(const QString &columna) override;

private:
    void HabilitarCobranza(bool limpiar);
};

class TfrmABMDependencias : public TfrmABMTabla
{
    Q_OBJECT
public:
    explicit TfrmABMDependencias(QWidget *padre = nullptr);

protected:
    void AntesDeGrabar() override;
    void Completar(TValores &v) const override;
    void AlMostrar(const TValores &v) override;

private:
    TFechasTentativas::TCampos CamposFecha() const;
    void MostrarFechas();
    void FilaFechaCambiada();

    TFechasTentativas m_fechas;
    QTreeWidget *m_lvFechas = nullptr;
    QLineEdit *m_dias = nullptr;
    QComboBox *m_direccion = nullptr;
    bool m_mostrandoFechas = false;
};

class TfrmABMFormasCobroPago : public TfrmABMTabla
{
    Q_OBJECT
public:
    explicit TfrmABMFormasCobroPago(QWidget *padre = nullptr);

protected:
    void AlMostrar(const TValores &v) override;
    void AlCambiar(const QString &columna) override;

private:
    void HabilitarNumeracion();
};
