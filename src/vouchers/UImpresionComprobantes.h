#pragma once
// Stored vouchers printed again, handed over and shown: the searches of the print and delivery
// screens, the delivery date of the orders handed to members, the print run that chooses each
// voucher's printable kind, and what the information dialog shows of one voucher.

#include "core/uMutual.h"
#include "vouchers/UComprobanteImprimible.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

ORBELIA_EXCEPCION(EEntregaComprobantes, EMutualError);

// The print screen's search; an empty field does not filter.
struct TFiltroImpresion
{
    QString tipo;
    QString regla; // "=", "<" or ">": the emission date compared with fecha
    QDate fecha;   // null: no date condition
    int impreso = 0;
    QString tipoAnalitica;
    QString idAnalitica; // only with tipoAnalitica
};

// A listed voucher: its number without print count and the columns the screens show.
struct TComprobanteListado
{
    QString id;
    QString numero;
    QString fechaEmision;
    QString importe;
    QString idSocio;
    QString nombre;
    QString impreso;
    QString fechaEntrega;
    QString observaciones;
};

// The captions of the information dialog, as it shows them.
struct TInformacionComprobante
{
    QString numero;
    QString tipo;
    QString importe;
    QString fechaContable;
    QString fechaEmision;
    QString tipoAnalitica;
    QString idAnalitica;
    QString analitica;
    QString observaciones;
    QString impreso;
    QString idUsuario;
    QString usuario;
    QString creado;
    QString ultimoAcceso;
    QStringList detalles;
};

class TServicioImpresionComprobantes
{
public:
    explicit TServicioImpresionComprobantes(CMutual &mutual) : m(mutual) {}

    PRecSet ListarTiposComprobanteImprimibles();
    PRecSet ListarTiposAnalitica();
    QString DescripcionTipoAnalitica(const QString &tipo);
    // Valid vouchers of the type printed exactly `impreso` times, in the order read.
    QList<TComprobanteListado> ListarComprobantesAImprimir(const TFiltroImpresion &f);
    // Valid money and purchase orders of members emitted from `desde` to `hasta`, created at this
    // installation for members whose employer it serves.
    QList<TComprobanteListado> ListarComprobantesAEntregar(const QDate &desde, const QDate &hasta);
    // Sets the delivery date unless the voucher already has one.
    void RegistrarEntrega(const QString &id, const QDate &fecha);
    PRecSet InformacionComprobante(const QString &id);

    // The delivery of the chosen rows as one unit: refused with nothing written when one of
    // them was never printed; rows already delivered keep their date.
    void GrabarEntrega(const QList<TComprobanteListado> &elegidos, const QDate &fecha);

    // Everything the information dialog shows; nothing for an id it cannot read.
    std::optional<TInformacionComprobante> Informacion(const QString &id);

private:
    QList<TComprobanteListado> Listado(const PRecSet &filas);

    CMutual &m;
};

// The print screen's arguments: none, or an analytic type and a code; a single empty text is
// none.
bool ArgumentosImpresion(const QStringList &argumentos, QString &tipoAnalitica, QString &codigo);

// One print run over the chosen vouchers of one type.
struct TCorridaImpresion
{
    // Asked after each print: true prints the same voucher again.
    std::function<bool()> Reimprimir;
    // Told when a voucher is done with, whatever the outcome.
    std::function<void(const QString &id)> Terminado;
};

// Prints the vouchers through the printable kind of the type: receipts one object each, the
// other kinds one object for the run. A fixed benefit's amount choice is asked through the
// registered watcher (IObservadorImportePrestacion); a print whose choice was refused is not
// asked about. False, printing nothing, for a type without printable kind; a failing print
// raises and leaves the rest not done.
bool ImprimirComprobantes(CMutual &mutual, const QString &tipo, const QStringList &ids,
                          const TCorridaImpresion &corrida);
