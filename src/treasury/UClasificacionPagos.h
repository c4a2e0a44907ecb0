#pragma once
// Payment classification: what the association owes each member on the account of values to
// deliver, and how each member is paid (which means, which cheque or transfer number, how
// much) until the member's whole balance is covered. A save issues one classification voucher
// per fully classified member that cancels the member's items and records the means, creating
// the derived vouchers (cheques) they name.

#include "core/Currency.h"
#include "core/uMutual.h"
#include "treasury/UAsignarFormasCobroPago.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

ORBELIA_EXCEPCION(EClasificacionPagos, EMutualError);

// An open item of a member (the hidden item list).
struct TItemClasificacion
{
    QDate fecha; // its voucher's emission date
    QString comprobante;
    QString concepto;
    QString cuota;
    QDate vencimiento;
    Currency importe; // the balance times -1: what is owed to the member is positive
    QString cuenta;
    QString idComprob;
    QString socio;
};

// A row of "Deudas".
struct TDeudaSocio
{
    QString codigo;
    QString nombre;
    Currency importe;
    Currency restante;
    QString aOrdenDe;
};

// A row of "Formas de Pago": a means of the screen and the analytic chosen for it.
struct TFormaClasificacion
{
    TFormaOfrecida forma;
    QString idAnalitica;
    QString descripcionAnalitica;
};

// An assignment line.
struct TLineaClasificacion
{
    QString forma; // description
    QString descripcionAnalitica;
    Currency importe;
    QString socio;
    QString tipoAnalitica;
    QString cuenta;
    QString tipoDerivado;
    QString nroNoRequerido;
    int secuencia = 0;
    QString idAnalitica;
    QString aOrdenDe;
    QString numero;
    QString serie;
};

class TClasificacionPagos
{
public:
    explicit TClasificacionPagos(CMutual &mutual);

    QString Titulo = QStringLiteral("Clasificación de Pagos a Socios");
    static constexpr const char *kFormulario = "4";

    // The entry dialog of a line (not owned); without it nothing is assigned.
    IDialogosFormas *Dialogos = nullptr;

    // Today, the items, the members, the means; no line.
    void Preparar();
    bool CambiarFecha(const QString &texto);
    QDate Fecha() const { return m_fecha; }
    bool PeriodoAbierto() const { return m_periodoAbierto; }

    const QList<TItemClasificacion> &Items() const { return m_items; }
    const QList<TDeudaSocio> &Deudas() const { return m_deudas; }
    QList<TFormaClasificacion> &Formas() { return m_formas; }
    const QList<TLineaClasificacion> &Lineas() const { return m_lineas; }
    // "Clasificación": indexes into Lineas() of the member's lines.
    QList<int> LineasDe(int deuda) const;

    // The analytic chosen for a means (from the search).
    void ElegirAnalitica(int forma, const QString &id, const QString &descripcion);
    bool PuedeAsignar(int deuda, int forma) const;
    // ">>": the entry dialog and, when accepted and the derived voucher may be created, a line.
    bool Asignar(int deuda, int forma);
    // "<<": removes exactly that line (an index into Lineas()) and gives its amount back.
    void Quitar(int linea);
    bool PuedeGrabar() const;
    // One unit for every fully classified member; then the screen starts again.
    bool Grabar();
    // The classification vouchers of the last save.
    const QStringList &Grabados() const { return m_grabados; }

private:
    void CargarItems();
    void CargarDeudas();
    void CargarFormas();
    void GrabarTodo();

    CMutual &m;
    TAsignarFormasCobroPago m_verificador; // the derived voucher checks
    QDate m_fecha;
    QString m_fechaVista;
    bool m_periodoAbierto = false;
    QString m_tipoSocio;
    QList<TItemClasificacion> m_items;
    QList<TDeudaSocio> m_deudas;
    QList<TFormaClasificacion> m_formas;
    QList<TLineaClasificacion> m_lineas;
    int m_secuencia = 0;
    QStringList m_grabados;
};
