#pragma once
// Payment orders for expenses: ledger accounts with their analytic subject where the account
// has a default analytic type, and amounts (a negative one is a credit), paid through the
// means of payment. The order itself is stored with amount zero; its lines and the means'
// lines apply to the order.

#include "core/Currency.h"
#include "core/uMutual.h"

#include <QDate>
#include <QList>
#include <QString>

class TAsignarFormasCobroPago;

ORBELIA_EXCEPCION(EOrdPagoGastos, EMutualError);

struct TCuentaGasto
{
    QString id;
    QString codigo;
    QString nombre;
    QString tipoDefault; // id_tipo_analitica_default
};

// A row of "Orden".
struct TLineaGasto
{
    QString cuenta; // the account's name
    QString descripcionTipo;
    QString descripcionAnalitica;
    Currency importe;
    QString idCuenta;
    QString codigo;
    QString tipoDefault;
    QString tipoAnalitica;
    QString idAnalitica;
};

class TServicioOrdPagoGastos
{
public:
    explicit TServicioOrdPagoGastos(CMutual &mutual) : m(mutual) {}
    PRecSet ListarCuentasContables();
    // Every analytic type but the "none" one, as the analytic search offers them.
    PRecSet ListarTiposAnalitica();
    QString TextoNumeroDeComprobante(const QString &id);

private:
    CMutual &m;
};

// The amount rule of the expense analytic dialog: the amount typed for the sign rule ("P",
// "N", empty). Empty when accepted (and importe set), else the message to show.
QString ValidarImporteGasto(const QString &texto, const QString &signo, Currency &importe);

class TOrdPagoGastos
{
public:
    explicit TOrdPagoGastos(CMutual &mutual);

    QString Titulo = QStringLiteral("Ordenes de Pago de Gastos");
    // The means controller (not owned); its total follows the lines.
    TAsignarFormasCobroPago *Formas = nullptr;

    void Preparar();
    // The date check; false when the text is not a date (the previous one stays).
    bool CambiarFecha(const QString &texto);
    QDate Fecha() const { return m_fecha; }
    bool FechaAceptada() const { return m_aceptada; }

    const QList<TCuentaGasto> &Cuentas() const { return m_cuentas; }
    const QList<TLineaGasto> &Lineas() const { return m_lineas; }
    // Whether ">>" on the account asks an analytic subject (a default type other than none).
    bool PideAnalitica(int cuenta) const;
    void AgregarConAnalitica(int cuenta, const QString &tipo, const QString &descripcionTipo,
                             const QString &idAnalitica, const QString &descripcionAnalitica,
                             Currency importe);
    void AgregarImporte(int cuenta, Currency importe);
    void Quitar(int linea);
    Currency Total() const;

    bool PuedeGrabar() const;
    // One unit: the order, its lines, the means. True and "Orden grabada" when saved; the
    // lines stay.
    bool Grabar();
    QString Numero() const { return m_numero; }
    QString Grabado() const { return m_grabado; }

private:
    void Totalizar();
    QString GrabarOrden();

    CMutual &m;
    TServicioOrdPagoGastos s;
    QDate m_fecha;
    bool m_aceptada = false;
    QString m_tanaCero;
    QList<TCuentaGasto> m_cuentas;
    QList<TLineaGasto> m_lineas;
    QString m_numero;
    QString m_grabado;
};
