#pragma once
// Member maintenance "ABM de Socios": creates and edits members. The form gathers and checks
// the data; every read and write goes through the member operations of the service object, and
// each save is one transaction.

#include "core/uMutual.h"
#include "members/UServicioSocios.h"
#include "ui/UNewForm.h"

#include <QHash>
#include <QList>
#include <memory>

enum TPermisoABMSocios {
    pabmsSueldo,
    pabmsAprobado,
    pabmsNivel,
    pabmsCBUModificacion,
    pabmsCodigoCobranza,
    pabmsVerificarDatos,
    pabmsFechaBaja,
    pabmsObservaciones,
    pabmsFechaCertificacion
};

// A set of TPermisoABMSocios, bit n for the permission n; the full set is 511.
class TPermisosABMSocios
{
public:
    constexpr TPermisosABMSocios(unsigned bits = 0) : m_bits(bits & 511u) {}
    static constexpr TPermisosABMSocios Todos() { return TPermisosABMSocios(511u); }
    constexpr bool Tiene(TPermisoABMSocios p) const { return (m_bits >> p) & 1u; }
    constexpr unsigned Bits() const { return m_bits; }
    constexpr bool operator==(const TPermisosABMSocios &) const = default;

private:
    unsigned m_bits;
};

namespace Ui {
class TfrmABMSocios;
}

class TfrmABMSocios : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmABMSocios(QWidget *padre = nullptr);
    ~TfrmABMSocios() override;

    // Arguments: the permission set as decimal text and "1" for consultation mode; without
    // them the properties keep what was assigned.
    bool Preparar(const QStringList &argumentos) override;
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }

    bool ModoConsulta() const { return m_modoConsulta; }
    void AsignarModoConsulta(bool modo);
    TPermisosABMSocios Permisos() const { return m_permisos; }
    void AsignarPermisos(TPermisosABMSocios permisos);

    // The member shown (empty for a new record).
    const QString &CodigoActual() const { return m_codigo; }
    bool ModoNuevo() const { return m_nuevo; }
    // Loads a member into the form (an empty code clears it).
    void CargarSocio(const QString &codigo);

    // The calculated approved amount: (salary x DESC_APORTES - other discounts) x the
    // employer's approval share, 0 when not positive.
    Currency AprobadoCalculado() const;

public slots:
    void btnNuevoClick();
    void btnGrabarClick();
    void btnCancelarClick();
    void btnSalirClick();
    void btnBuscarClick();
    void ActualizarAcciones();

protected:
    void hideEvent(QHideEvent *e) override;

private:
    std::unique_ptr<Ui::TfrmABMSocios> ui;
    // A pending row of the other discounts.
    struct TDescuento
    {
        QString concepto;
        QString texto;
        Currency importe;
        QString estado; // "IGNOR", "ALTA", "MODIF", "BAJA", "NO MOSTRAR"
    };
    // A pending row of the forms lists.
    struct TFormulario
    {
        QString id;
        QString texto;
        QString estado; // "IGNOR", "ALTA", "BAJA"
    };
    struct TDependencia
    {
        Currency porcentAprob;
        QString nivelInicial;
    };

    CMutual &Mutual() const;
    TServicioSocios Servicio() const { return TServicioSocios(Mutual()); }
    void LlenarListas();
    void LimpiarCampos();
    void CargarDescuentos();
    void CargarFormularios();
    void MostrarDescuentos();
    void MostrarFormularios();
    void RecalcularImportes();
    void EntrarModoConsulta();
    TDatosSocio LeerDatos() const;
    bool CamposRequeridos() const;
    void GrabarDescuentosYFormularios(TServicioSocios &s, const QString &codigo);
    std::optional<Currency> PedirImporte(const QString &titulo, Currency inicial);

    // Field checks, run after the focus has moved.
    void VerificarDocumento();
    void VerificarCUIL();
    void VerificarCBU1();
    void VerificarCBU2();
    void VerificarSueldo();
    void VerificarAprobado();
    void DependenciaElegida();
    void TipoCuentaElegido();
    void Postergar(void (TfrmABMSocios::*verificacion)());

    void AgregarDescuento();
    void QuitarDescuento();
    void ModificarDescuento();
    void AgregarFormulario();
    void QuitarFormulario();
    void AyudaDiaCobro();

    CMutual *m_mutual = nullptr;
    bool m_modoConsulta = false;
    TPermisosABMSocios m_permisos;
    QString m_codigo;
    bool m_nuevo = false;
    std::unique_ptr<cSocio> m_imagenAnterior;

    bool m_cuilValido = false;
    bool m_cbu1Valido = false;
    bool m_cbu2Valido = false;
    bool m_documentoInvalido = false;

    Currency m_totalDescuentos;
    Currency m_aprobadoIngresado;
    Currency m_porcentAprob;
    long double m_descAportes = 0;
    QString m_tctaNinguna, m_tctaCA, m_tctaCC;
    QHash<QString, TDependencia> m_dependencias;

    QList<TDescuento> m_descuentos;
    QList<TFormulario> m_noPresentados;
    QList<TFormulario> m_presentados;
};
