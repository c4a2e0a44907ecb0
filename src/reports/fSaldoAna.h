#pragma once
// "Saldo de Cuentas Corrientes": the balance of an analytic account per ledger account, the
// door to its statement and the printed summary. The option gives the name of the controller
// that drives the screen (TConsultarSaldosSocio, …Cobranza, …Tesoreria, …Proveedores); the
// screen creates it through the controller factory. The controllers keep the enquiry's rules in
// a TConsultaSaldos and show what it answers through the screen.

#include "reports/UConsultaSaldos.h"
#include "ui/UController.h"
#include "ui/UNewForm.h"

#include <memory>

class QTreeWidgetItem;
class TfrmSaldoDetalle;
class TfrmSaldoAna;
namespace Ui {
class TfrmSaldoAna;
}

class TConsultarSaldos : public TController
{
public:
    explicit TConsultarSaldos(TVarianteSaldos variante);
    ~TConsultarSaldos() override;

    // The screen it drives (not owned).
    TfrmSaldoAna *Formulario = nullptr;

    virtual void CargarTiposAnalitica();
    virtual void SeleccionarTipoAnalitica(const QString &tipo);
    // Binds the screen and starts the enquiry on the variant's type.
    virtual void Asociar(TfrmSaldoAna *formulario);
    virtual void CambiarTipoAnalitica(int indice);
    // "Buscar": the generic search over the accounts of the type chosen.
    virtual void BuscarAnalitica();
    // The screen closes.
    virtual void AlSalir() {}
    // The statement of the account of row i.
    virtual void VerDetalle(int i, TPresentacion presentacion, bool todos);

    TVarianteSaldos Variante() const { return m_variante; }
    TConsultaSaldos *Consulta() const { return m_consulta.get(); }

protected:
    // Reads and shows the balances of the account chosen.
    void CargarSaldos();
    void MostrarAnalitica();

    TVarianteSaldos m_variante;
    std::unique_ptr<TConsultaSaldos> m_consulta;
};

class TConsultarSaldosSocio : public TConsultarSaldos
{
public:
    TConsultarSaldosSocio() : TConsultarSaldos(TVarianteSaldos::Socio) {}
    // Members only, starting on the active member.
    void Asociar(TfrmSaldoAna *formulario) override;
    // The member search; the active member stays as it is.
    void BuscarAnalitica() override;
    // Reminds that the active member did not change.
    void AlSalir() override;

    QString IdSocio() const;
    QString NombreSocio() const;
};

class TConsultarSaldosCobranza : public TConsultarSaldos
{
public:
    TConsultarSaldosCobranza() : TConsultarSaldos(TVarianteSaldos::Cobranza) {}
};

class TConsultarSaldosTesoreria : public TConsultarSaldos
{
public:
    TConsultarSaldosTesoreria() : TConsultarSaldos(TVarianteSaldos::Tesoreria) {}
};

class TConsultarSaldosProveedores : public TConsultarSaldos
{
public:
    TConsultarSaldosProveedores() : TConsultarSaldos(TVarianteSaldos::Proveedores) {}
};

class TfrmSaldoAna : public TNewForm
{
    Q_OBJECT
public:
    explicit TfrmSaldoAna(QWidget *padre = nullptr);
    ~TfrmSaldoAna() override;

    // The controller's class name; EFormcalcular when the factory has no such controller.
    bool Preparar(const QStringList &argumentos) override;
    void AsignarMutual(CMutual *mutual) { m_mutual = mutual; }
    CMutual &Mutual() const;
    TConsultarSaldos *Controlador() const { return m_controlador.get(); }
    // The statement screen, created on first use.
    TfrmSaldoDetalle *Detalle();

    // What the controller shows.
    void MostrarTipos(const QList<TTipoAnalitica> &tipos, int elegido, bool habilitado);
    void MostrarAnalitica(const QString &codigo, const QString &nombre);
    void MostrarSaldos(const QList<TSaldoCuenta> &saldos);

public slots:
    void BuscarClick();
    void ImprimirClick();

protected:
    void hideEvent(QHideEvent *evento) override;

private:
    void VerDetalle(TPresentacion presentacion);
    void FilaDobleClick(QTreeWidgetItem *item);
    void ActualizarDetalle();

    std::unique_ptr<Ui::TfrmSaldoAna> ui;
    CMutual *m_mutual = nullptr;
    std::unique_ptr<TConsultarSaldos> m_controlador;
    TfrmSaldoDetalle *m_detalle = nullptr;
    bool m_llenando = false;
    bool m_abierta = false; // between Preparar and leaving: the controller is told once
};
